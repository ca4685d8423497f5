#pragma once
// A game scene built in code: the run controller with every object it refers
// to, the character with its behaviour, the countdown and the (empty)
// tutorial panels, stage scenes "st01"/"st02" and the scenes that replace the
// game scene. Nothing runs until start() wakes the controller. A test of one
// of the controller's parts builds that part alone (StageRig.h, and the rigs
// of the hazard, view and records tests).
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/CountStart.h"
#include "game/ui/HudLabel.h"
#include "platform/Platform.h"
#include "platform/ScriptedAds.h"
#include "tests/game/TestRun.h"
#include "tests/support/TraceCapture.h"

namespace fl::game::test {

/// Records the links the game opens and answers a chosen device model.
class FakePlatform : public Platform {
 public:
  std::string model = "desktop";
  // Borrowed from the rig. While it is null, links are dropped but still reported as opened.
  std::vector<std::string>* opened = nullptr;

  std::string platformName() const override { return "Linux"; }
  std::string deviceModel() const override { return model; }
  int width = 1080, height = 1920;
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  bool readScreen(RgbImage&) override { return false; }
  bool encodePng(const RgbImage&, std::vector<std::uint8_t>&) override { return false; }
  std::string temporaryCachePath() override { return {}; }
  bool writeFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }
  bool openUrl(const std::string& url) override {
    if (opened) opened->push_back(url);
    return true;
  }
  void quit() override {}
  bool quitRequested() const override { return false; }
  std::vector<std::pair<int, int>> statusBar;  ///< (style, animation) requests
  void showStatusBar(int style, int animation) override { statusBar.push_back({style, animation}); }
};

inline ObjectDesc sceneRoot(const std::string& name, const std::string& tag = "Untagged") {
  ObjectDesc d;
  d.name = name;
  d.tag = tag;
  return d;
}

struct RunRig {
  // Sixty steps make one second of game time.
  static constexpr float kDt = 1.0f / 60.0f;

  Engine engine;
  ContentDB db;
  std::vector<std::string> opened;
  // A second view of the platform that Platform::set now owns; it is valid until the destructor
  // clears that.
  FakePlatform* platform = nullptr;

  SceneObject* gmObj = nullptr;
  GameManager* gm = nullptr;
  SceneObject *skierObject, *energyBarHolder, *energyBar, *spawnAnchorObject, *spawnAnchorStart,
      *viewRig, *viewSideways, *camera, *viewFollowPoint;
  SceneObject *countOj, *imageHand, *newRecord, *topLine, *continuePanel, *gameOverPanel,
      *clearPanel;
  SceneObject *done, *doneLabel, *endingLock, *topBar, *ratePanel, *tuto01, *tuto02A, *tuto03;
  Skier* skier = nullptr;
  CountStart* count = nullptr;

  RunRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    auto p = std::make_unique<FakePlatform>();
    p->opened = &opened;
    platform = p.get();
    Platform::set(std::move(p));
    // The services' answers arrive as the frame loop delivers them.
    engine.setFrameStartHook([this] {
      Platform::current().deliverAnswers();
      Platform::current().ads().deliverEvents(engine.time().unscaledDeltaTime);
    });

    for (const char* s : {"st01", "st02", "ending", "start", "opening"}) {
      SceneDesc d;
      d.name = s;
      d.roots.push_back(sceneRoot(std::string(s) + "-root"));
      db.scenes[s] = d;
    }
    engine.setContent(&db);

    auto make = [this](const char* name, SceneObject* parent = nullptr) -> SceneObject* {
      return &engine.createObject(name, parent);
    };
    viewRig = make("cam");
    viewSideways = make("camX", viewRig);
    camera = make("camera", viewSideways);
    camera->addComponent<Camera>();
    spawnAnchorObject = make("setpo", camera);
    spawnAnchorStart = make("point");
    spawnAnchorStart->setPosition({8, 4, 0});
    skierObject = make("ch");
    skierObject->setActive(false);
    skier = &skierObject->addComponent<Skier>();
    viewFollowPoint = make("camfollow", skierObject);
    viewFollowPoint->setLocalPosition({0, -3, 0});
    energyBarHolder = make("barmove");
    energyBar = make("mpbar", energyBarHolder);
    countOj = make("CountOj");
    countOj->setActive(false);
    countOj->addComponent<Text>();
    count = &countOj->addComponent<CountStart>();
    imageHand = make("imageHandOj");
    newRecord = make("newRecordtext");
    topLine = make("topLineText");
    continuePanel = make("panelConti");
    gameOverPanel = make("panelGameOver");
    gameOverPanel->setActive(false);
    clearPanel = make("panelclear");
    clearPanel->setActive(false);
    done = make("done");
    doneLabel = make("donetext");
    endingLock = make("lockending");
    topBar = make("topBar");
    topBar->addComponent<RectTransform>();
    ratePanel = make("panelrate");
    ratePanel->setActive(false);
    tuto01 = make("paneltuto01");
    tuto01->setActive(false);
    tuto02A = make("paneltuto02A");
    tuto02A->setActive(false);
    tuto03 = make("paneltuto03");
    tuto03->setActive(false);

    gmObj = make("GameManager");
    gmObj->setActive(false);
    gm = &gmObj->addComponent<GameManager>();
    // As in the game scene, where the controller wakes before anything reads
    // the run: values a test writes before start() reach what it drives.
    engine.setService<RunContext>(&engine.session<RunContext>());
    gm->skierObject = skierObject;
    gm->energyBarHolder = energyBarHolder;
    gm->energyBar = energyBar;
    gm->spawnAnchorObject = spawnAnchorObject;
    gm->spawnAnchorStart = spawnAnchorStart;
    gm->viewRig = viewRig;
    gm->viewSideways = viewSideways;
    gm->camera = camera;
    gm->viewFollowPoint = viewFollowPoint;
    gm->countdown = countOj;
    gm->tapHand = imageHand;
    gm->newRecordLabel = newRecord;
    gm->topLineText = topLine;
    gm->continuePanel = continuePanel;
    gm->gameOverPanel = gameOverPanel;
    gm->clearPanel = clearPanel;
    gm->done = done;
    gm->doneLabel = doneLabel;
    gm->endingLock = endingLock;
    gm->topBar = topBar;
    gm->ratePanel = ratePanel;
    gm->tutorialPanel1 = tuto01;
    gm->tutorialPanel2 = tuto02A;
    gm->tutorialPanel3 = tuto03;
    gm->smoothValue = 3;
    gm->storeLink = "store://frostline";
    gm->otherGamesLink = "https://example.org/games";
    gm->rewardedAdUnit = "test/continue";
  }
  ~RunRig() { Platform::set(nullptr); }

  /// Stored progress before the first set-up.
  void stored(int cycle, int stageInCycle) {
    engine.settings().setInt("gamecycle", cycle);
    engine.settings().setInt("stageadd", stageInCycle);
  }
  /// Wakes the controller; its first frame runs the scene start.
  void start() {
    gmObj->setActive(true);
    step();
  }
  /// The ad network answers by `mode` from now on.
  ScriptedAds& ads(ScriptedAds::Mode mode = ScriptedAds::Mode::Ready) {
    auto* scripted = dynamic_cast<ScriptedAds*>(&platform->ads());
    if (!scripted) {
      platform->setAds(std::make_unique<ScriptedAds>(mode));
      scripted = &dynamic_cast<ScriptedAds&>(platform->ads());
    }
    scripted->setMode(mode);
    return *scripted;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  /// Writes a run state and runs the frame that acts on it.
  void act(int value) {
    gm->run().state = value;
    step();
  }
  /// Steps until game time reaches `t` seconds.
  void runUntil(double t) {
    while (engine.time().time < t) step();
  }
  /// A pool of `amount` zombies of the first kind, woken now.
  ObjectPooler& addPool(int amount, bool expand) {
    ObjectDesc box = sceneRoot("box", "box");
    box.components.push_back(ComponentDesc{"JombieMove", nlohmann::json::object()});
    db.templates["box"] = box;
    SceneObject& o = engine.createObject("pool");
    o.setActive(false);
    auto& pool = o.addComponent<ObjectPooler>();
    ObjectPoolItem item;
    item.objectToPool.name = "box";
    item.objectToPool.desc = &db.templates["box"];
    item.amountToPool = amount;
    item.shouldExpand = expand;
    pool.itemsToPool.push_back(item);
    o.setActive(true);
    return pool;
  }
  std::vector<std::string> loaded() { return engine.scenes().loadedScenes(); }
};

/// The trace of a rig's engine, caught in memory.
using fl::test::TraceCapture;

}  // namespace fl::game::test
