#pragma once
// What the snowball slide and the hearts reach, with the game's own
// templates: a pool of both snowball kinds and the effects (no pool grows),
// the sound player, the camera, a skier standing still with its energy bar,
// and the playfield's bound in the run's spawnAnchor. Triggers are swept over
// objects with sweep(); the skier is met by putting it on a ball.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowTrap.h"
#include "game/course/Snowball.h"
#include "game/course/SnowballRoll.h"
#include "game/run/GameManager.h"
#include "game/shared/SlideControl.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/CourseRig.h"
#include "tests/support/TraceCapture.h"

namespace fl::game::test {

class SlideRig {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr float kFullBar = 0.1f;
  /// The spawn anchor: the right edge of the track, high above the skier.
  static constexpr Vec3 kAnchor{8.6f, 40, 0};

  struct Pooled {
    const char* tag;
    int count;
  };

  explicit SlideRig(std::vector<Pooled> pooled = {{"sball", 2},
                                                  {"smball", 2},
                                                  {"fx", 2},
                                                  {"snowburst", 2},
                                                  {"heartFx", 1},
                                                  {"shockwave", 1}}) {
    registerEngineTypes();
    registerGameTypes();
    db.load(FROSTLINE_CONTENT_DIR);
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.physics().setLayerMatrix(db.layers);
    liveRun().spawnAnchor = kAnchor;
    engine.setService(&slides);

    SceneObject& poolObj = engine.createObject("pool");
    poolObj.setActive(false);
    pool = &poolObj.addComponent<ObjectPooler>();
    for (const Pooled& p : pooled)
      pool->itemsToPool.push_back({TemplateRef{db.templ(p.tag), p.tag}, p.count, false});
    poolObj.setActive(true);

    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    auto& player = se.addComponent<SoundEffects>();
    player.zombieBurst = {"jombieex"};
    player.heart = {"heart"};
    player.shockwave = {"shockwave"};
    player.snowball = {"snowball"};
    player.snowballDrop = {"snowballdown"};
    player.skierGrow = {"chbig"};
    player.skierShrink = {"chsmall"};
    se.setActive(true);

    camObj = &engine.createObject("camera");
    camObj->setPosition({0, 0, -50});
    camObj->addComponent<Camera>().orthographicSize = 16.64f;
    camObj->addComponent<Animator>().setController(controller("camera", {"camidle", "camshake"}));

    engine.createObject("setposinfo").setPosition({8.6f, 0, 0});
    chObj = &engine.createObject("ch");
    chObj->setTag("ch");
    chObj->setActive(false);
    bar = &engine.createObject("bar");
    bar->setLocalScale({kFullBar, 1, 1});
    skier = &chObj->addComponent<Skier>();
    skier->bar = bar;
    skier->gameCamera = camObj;
    skier->trackEdgeMarker = engine.findAny("setposinfo");
    chObj->addComponent<Animator>().setController(
        controller("ch", {"chidle", "choutsnow", "chscaleup", "chscaledown"}));
    auto& body = chObj->addComponent<BoxCollider>();
    body.setSize({1, 1.6f});
    body.setLayer("character");
    chObj->setPosition({0, -500, 0});

    step();  // the pool fills
  }

  /// The skier riding: run state 2, activated far from everything, its
  /// descent stopped so that it stands where it is put.
  void ride() {
    liveRun().state = RunState::Running;
    chObj->setActive(true);
    skier->stopAllRoutines();
    chObj->setPosition({0, -500, 0});
  }

  /// The game scene's watch over the skier's trap (the swallow's gulp, the
  /// break-out's burst).
  SnowTrap& watchTrap() {
    SceneObject& o = engine.createObject("SnowTrap");
    o.setActive(false);
    auto& w = o.addComponent<SnowTrap>();
    w.skier = chObj;
    o.setActive(true);
    return w;
  }

  /// The skier swallowed by `root`'s ball: put on it for the frame that
  /// reports the contact. The ball should stand still (speed 0).
  void swallowBy(SceneObject* root) {
    chObj->setPosition(root->position());
    step();
  }

  /// A pooled ball of `tag`, placed, tilted and sized as the slide does, and
  /// activated; null when the pool has none free.
  SceneObject* launch(const char* tag, Vec2 at, float tilt = 20, float size = 3, float speed = 12) {
    SceneObject* b = pool->GetPooledObject(tag);
    if (!b) return nullptr;
    b->setPosition({at.x, at.y, 0});
    b->setEuler({0, 0, tilt});
    b->setLocalScale({size, size, 1});
    b->getComponent<SnowballRoll>()->speed = speed;
    b->setActive(true);
    return b;
  }
  /// The collider part of a launched snowball.
  static SceneObject* ballOf(SceneObject* root) {
    auto* m = root ? root->getComponent<SnowballRoll>() : nullptr;
    return m ? m->ball.get() : nullptr;
  }

  /// A trigger tagged `tag` (on the triggers' layer) moved onto `o` for one
  /// frame, then away.
  void sweep(const char* tag, const SceneObject& o) {
    SceneObject& t = engine.createObject(tag);
    t.setTag(tag);
    auto& c = t.addComponent<BoxCollider>();
    c.setSize({1, 1});
    c.setLayer("trigger");
    t.setPosition(o.position());
    step();
    t.setPosition({0, 5000, 0});
    step();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  float energy() const { return bar->localScale().x; }
  int activeTagged(const char* tag) const { return int(engine.findAllWithTag(tag).size()); }
  std::vector<nlohmann::json> events(const std::string& kind) { return trace.events(kind); }
  int spawns(const std::string& tag) { return trace.count("spawn", "tag", tag); }
  int sounds(const std::string& clip) { return trace.count("sound", "clip", clip); }

  ContentDB db;
  /// What the run controller would tell the slides (there is none here).
  SlideControl slides;
  Engine engine;
  TestRun testRun{engine};
  fl::test::TraceCapture trace{engine.trace()};
  ObjectPooler* pool = nullptr;
  SceneObject *camObj = nullptr, *chObj = nullptr, *bar = nullptr;
  Skier* skier = nullptr;
};

}  // namespace fl::game::test
