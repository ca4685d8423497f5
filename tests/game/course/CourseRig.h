#pragma once
// Just what the course's behaviours reach: the sound player, a pool of every
// effect they ask for, the HUD canvas with the gift counter and its anchor,
// the camera, and a skier standing still (its descent stopped) with an
// energy bar, a hit effect and an animator. Course objects are made with
// place...() and touched by moving colliders onto them.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/course/GiftCounterAnchor.h"
#include "game/course/GiftFlight.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"
#include "tests/game/TestRun.h"
#include "tests/support/TraceCapture.h"

namespace fl::game::test {

inline std::shared_ptr<const AnimatorController> controller(const std::string& name,
                                                            std::vector<std::string> states) {
  nlohmann::json j;
  j["default"] = states.front();
  for (const auto& s : states) j["states"][s] = {{"clip", {{"length", 0.5}}}};
  return parseAnimatorController(j, "anim/" + name + ".json");
}

class CourseRig {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr float kFullBar = 0.1f;

  /// `pooled` clones of every effect and of the flying copy (none of the
  /// tags in `none`); no pool may grow.
  explicit CourseRig(int pooled = 2, std::vector<std::string> none = {}) {
    registerEngineTypes();
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.setContent(&db);

    for (const char* tag : {"treeeffect", "giftFx", "giftanifx", "hutFX"}) addTemplate(tag);
    ObjectDesc& copy = addTemplate("giftani");
    copy.components.push_back({"RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}}});
    copy.components.push_back({"Image", nlohmann::json::object()});
    nlohmann::json flight;
    for (int i = 1; i <= 8; ++i)
      flight["giftbox00" + std::to_string(i)] = "gift_" + std::to_string(i);
    copy.components.push_back({"giftani", flight});
    db.sprites = {"gift_1", "gift_2", "gift_3", "gift_4", "gift_5", "gift_6", "gift_7", "gift_8"};

    SceneObject& poolObj = engine.createObject("pool");
    poolObj.setActive(false);
    pool = &poolObj.addComponent<ObjectPooler>();
    for (const char* tag : {"treeeffect", "giftFx", "giftani", "giftanifx", "hutFX"}) {
      const bool empty = std::find(none.begin(), none.end(), tag) != none.end();
      pool->itemsToPool.push_back(
          {TemplateRef{&db.templates[tag], tag}, empty ? 0 : pooled, false});
    }
    poolObj.setActive(true);

    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    auto& player = se.addComponent<SoundEffects>();
    player.giftPickup = {"giftbox"};
    player.sleigh = {"sleigh"};
    player.zombieBurst = {"jombieex"};
    se.setActive(true);

    camObj = &engine.createObject("camera");
    camObj->setPosition({0, 0, -50});
    camObj->addComponent<Camera>().orthographicSize = 16.64f;
    camAnim = &camObj->addComponent<Animator>();
    camAnim->setController(controller("camera", {"camidle", "camshake"}));

    canvas = &engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    counter = &engine.createObject("counter", canvas);
    auto& crt = counter->addComponent<RectTransform>();
    crt.anchorMin = crt.anchorMax = {0.5f, 1};
    crt.anchoredPosition = {250, -130};
    anchorObj = &engine.createObject("giftposition", canvas);
    auto& art = anchorObj->addComponent<RectTransform>();
    art.anchorMin = art.anchorMax = {0, 0};
    anchorObj->setActive(false);
    anchorObj->addComponent<GiftCounterAnchor>().counterIcon = counter;
    anchorObj->setActive(true);

    // The track's half-width: the skier turns at the edges if its descent runs.
    engine.createObject("setposinfo").setPosition({8.6f, 0, 0});
    chObj = &engine.createObject("ch");
    chObj->setTag("ch");
    chObj->setActive(false);
    bar = &engine.createObject("bar");
    bar->setLocalScale({kFullBar, 1, 1});
    hitFx = &engine.createObject("hitfx");
    hitFx->setActive(false);
    skier = &chObj->addComponent<Skier>();
    skier->bar = bar;
    skier->gameCamera = camObj;
    skier->energyDownFx = hitFx;
    skier->trackEdgeMarker = engine.findAny("setposinfo");
    chAnim = &chObj->addComponent<Animator>();
    chAnim->setController(controller("ch", {"chidle", "choutsnow"}));
    chObj->addComponent<BoxCollider>().setSize({1, 1.6f});
    chObj->setPosition({0, 50, 0});

    step();  // the pool fills, the anchor reads the counter
  }

  /// The skier riding: run state 2, activated far from everything, standing.
  void ride(int headingLeft = 1) {
    liveRun().state = RunState::Running;
    chObj->setActive(true);
    skier->stopAllRoutines();
    skier->headingLeft = headingLeft;
    putSkier({0, 50});
  }
  void putSkier(Vec2 at) { chObj->setPosition({at.x, at.y, 0}); }
  /// Moves the skier onto `o` and runs the frame that reports the contact.
  void touch(const SceneObject& o) {
    putSkier(o.position().xy());
    step();
  }

  /// An inactive object with a collider and a behaviour, under a layout.
  template <class B>
  B& place(const char* name, Vec2 at, Vec3 scale = {1, 1, 1}) {
    if (!layout) layout = &engine.createObject("stage001");
    SceneObject& o = engine.createObject(name, layout);
    o.setActive(false);
    o.setPosition({at.x, at.y, 0});
    o.setLocalScale(scale);
    o.addComponent<SpriteRenderer>();
    o.addComponent<BoxCollider>().setSize({0.5f, 0.5f});
    return o.addComponent<B>();
  }
  /// A trigger tagged `tag` moved onto `o` for one frame, then away.
  void sweep(const char* tag, const SceneObject& o) {
    SceneObject& t = engine.createObject(tag);
    t.setTag(tag);
    t.addComponent<BoxCollider>().setSize({0.5f, 0.5f});
    t.setPosition(o.position());
    step();
    t.setPosition({0, 1000, 0});
    step();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  float energy() const { return bar->localScale().x; }
  int activeTagged(const char* tag) const {
    int n = 0;
    for (auto* o : engine.findAllWithTag(tag)) n += o->activeInHierarchy();
    return n;
  }
  std::vector<nlohmann::json> events(const std::string& kind) { return trace.events(kind); }
  int count(const std::string& kind) { return int(trace.events(kind).size()); }
  int sounds(const std::string& clip) { return trace.count("sound", "clip", clip); }
  int spawns(const std::string& tag) { return trace.count("spawn", "tag", tag); }

  ContentDB db;
  Engine engine;
  TestRun testRun{engine};
  fl::test::TraceCapture trace{engine.trace()};
  ObjectPooler* pool = nullptr;
  SceneObject *camObj = nullptr, *canvas = nullptr, *counter = nullptr, *anchorObj = nullptr;
  SceneObject *chObj = nullptr, *bar = nullptr, *hitFx = nullptr, *layout = nullptr;
  Animator *camAnim = nullptr, *chAnim = nullptr;
  Skier* skier = nullptr;

 private:
  ObjectDesc& addTemplate(const char* tag) {
    ObjectDesc d;
    d.name = tag;
    d.tag = tag;
    db.templates[tag] = d;
    return db.templates[tag];
  }
};

}  // namespace fl::game::test
