#include "game/run/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Snapshot.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/services/LinkField.h"
#include "game/shared/GiftCounter.h"
#include "game/skier/Skier.h"
#include "game/ui/CountStart.h"
#include "game/ui/SoundEffects.h"
#include "game/ui/TutorialPanel.h"

namespace fl::game {

namespace {

// The energy bar at a set-up and after a continue; its X scale is the energy.
constexpr Vec3 kBarStart{0.1f, 1, 1};

void setActive(const ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->setActive(on);
}

// Arrivals at the HUD's gift counter; 0 while the scene has none.
int giftsArrived() {
  const World* w = World::current();
  const GiftCounter* counter = w ? w->service<GiftCounter>() : nullptr;
  return counter ? counter->arrived : 0;
}

// Every value the run shows in a trace snapshot, in the order the line lists
// them: the controller adds them when it wakes and takes the same keys away
// when it goes. `gm` is the controller whose values show.
struct SnapshotValue {
  const char* key;
  void (*fill)(const GameManager* gm, nlohmann::json& j);
};
using GM = GameManager;
const SnapshotValue kSnapshotValues[] = {
    {"state", [](const GM* gm, nlohmann::json& j) { j = gm->run().state; }},
    {"stage", [](const GM* gm, nlohmann::json& j) { j = gm->run().stage; }},
    {"gamecycle", [](const GM* gm, nlohmann::json& j) { j = gm->run().cycle; }},
    {"stageadd", [](const GM* gm, nlohmann::json& j) { j = gm->run().stageInCycle; }},
    {"gift", [](const GM* gm, nlohmann::json& j) { j = gm->run().gifts; }},
    {"giftboxcount", [](const GM* gm, nlohmann::json& j) { j = gm->run().giftGoal; }},
    {"giftc", [](const GM*, nlohmann::json& j) { j = giftsArrived(); }},
    {"con", [](const GM* gm, nlohmann::json& j) { j = gm->run().continues; }},
    {"distance", [](const GM* gm, nlohmann::json& j) { j = gm->run().distance; }},
    {"touchfast", [](const GM* gm, nlohmann::json& j) { j = gm->run().tapsToFree; }},
    {"insnowball", [](const GM* gm, nlohmann::json& j) { j = gm->run().trapped; }},
    {"energy",
     [](const GM* gm, nlohmann::json& j) {
       auto* bar = gm ? gm->energyBar.get() : nullptr;
       j = bar ? nlohmann::json(bar->localScale().x) : nlohmann::json();
     }},
    {"ch",
     [](const GM* gm, nlohmann::json& j) {
       auto* o = gm ? gm->skierObject.get() : nullptr;
       if (!o) {
         j = nullptr;
         return;
       }
       const Vec3 p = o->position();
       j = {{"active", o->activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
       if (auto* c = o->getComponent<Skier>()) {
         j["monvec"] = c->headingLeft;
         j["eat"] = c->held;
         j["sp"] = c->speed;
       }
     }},
    {"setpoint",
     [](const GM* gm, nlohmann::json& j) {
       j = {{"x", gm->run().spawnAnchor.x}, {"y", gm->run().spawnAnchor.y}};
     }},
    {"camera",
     [](const GM* gm, nlohmann::json& j) {
       auto* o = gm ? gm->camera.get() : nullptr;
       if (!o) {
         j = nullptr;
         return;
       }
       const Vec3 p = o->position();
       auto* c = o->getComponent<Camera>();
       j = {{"x", p.x}, {"y", p.y}, {"size", c ? c->orthographicSize : 0.0f}};
     }},
    {"zombies",
     [](const GM* gm, nlohmann::json& j) {
       if (!gm) {
         j = 0;
         return;
       }
       const Engine& e = gm->engine();
       j = e.findAllWithTag("box").size() + e.findAllWithTag("zombie002").size();
     }},
    // The rolling snowballs of both kinds on the slope.
    {"snowballs",
     [](const GM* gm, nlohmann::json& j) {
       if (!gm) {
         j = {{"sball", 0}, {"smball", 0}};
         return;
       }
       const Engine& e = gm->engine();
       j = {{"sball", e.findAllWithTag("sball").size()},
            {"smball", e.findAllWithTag("smball").size()}};
     }},
    {"sleigh",
     [](const GM* gm, nlohmann::json& j) {
       auto* o = gm ? gm->sleigh.get() : nullptr;
       if (!o) {
         j = nullptr;
         return;
       }
       const Vec3 p = o->position();
       j = {{"active", o->activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
     }},
    // The game-over line of the loaded stage scene: the sleigh's reference.
    {"endline",
     [](const GM* gm, nlohmann::json& j) {
       auto* o = gm ? gm->engine().findWithTag("gameover") : nullptr;
       j = o ? nlohmann::json{{"y", o->position().y}} : nlohmann::json();
     }},
    {"advert",
     [](const GM* gm, nlohmann::json& j) {
       const RewardedAd* ad = gm ? gm->continueOffer().advert() : nullptr;
       j = !ad ? "none" : ad->isLoaded() ? "loaded" : "waiting";
     }},
};

}  // namespace

void GameManager::reflect(TypeBuilder<GameManager>& t) {
  t.field("ch", &GameManager::skierObject)
      .field("barmove", &GameManager::energyBarHolder)
      .field("mpbar", &GameManager::energyBar)
      .field("setpo", &GameManager::spawnAnchorObject)
      .field("point", &GameManager::spawnAnchorStart)
      .field("cam", &GameManager::viewRig)
      .field("camX", &GameManager::viewSideways)
      .field("camera", &GameManager::camera)
      .field("camfollow", &GameManager::viewFollowPoint)
      .field("CountOj", &GameManager::countdown)
      .field("imageHandOj", &GameManager::tapHand)
      .field("newRecordtext", &GameManager::newRecordLabel)
      .field("topLineText", &GameManager::topLineText)
      .field("panelConti", &GameManager::continuePanel)
      .field("panelGameOver", &GameManager::gameOverPanel)
      .field("panelclear", &GameManager::clearPanel)
      .field("done", &GameManager::done)
      .field("donetext", &GameManager::doneLabel)
      .field("lockending", &GameManager::endingLock)
      .field("topBar", &GameManager::topBar)
      .field("panelrate", &GameManager::ratePanel)
      .field("paneltuto01", &GameManager::tutorialPanel1)
      .field("paneltuto02A", &GameManager::tutorialPanel2)
      .field("paneltuto03", &GameManager::tutorialPanel3)
      .field("sleigh", &GameManager::sleigh)
      .field("smoothValue", &GameManager::smoothValue)
      .field("storeLink", &GameManager::storeLink)
      .satisfies(isLinkValue, kLinkExpected)
      .field("otherGamesLink", &GameManager::otherGamesLink)
      .satisfies(isLinkValue, kLinkExpected)
      .field("rewardedAdUnit", &GameManager::rewardedAdUnit)
      .op("SetState", &GameManager::setState)
      .op("Restart", &GameManager::restart)
      .op("ReStartApp", &GameManager::backToStart)
      .op("FinishTuto", &GameManager::finishTutorial)
      .op("CheckItemBox", &GameManager::gateStage)
      .op("DeviceSet", &GameManager::fitView)
      .op("SetRatePanel", &GameManager::showRatePanel)
      .op("OnRateButtonClick", &GameManager::rate)
      .op("GoLink", &GameManager::openLink)
      .op("ShowUAd", &GameManager::showAdvert)
      .routine("GoBox", &GameManager::spawnZombies);
}

Skier* GameManager::character() const {
  auto* o = skierObject.get();
  return o ? o->getComponent<Skier>() : nullptr;
}

// --- lifecycle ---------------------------------------------------------------

void GameManager::awake() {
  Engine& e = engine();
  // The run's values and the slides' command outlive the scene, as a reload
  // of the game scene keeps them (its set-up writes most of them again).
  run_ = &world().session<RunContext>();
  slides_ = &world().session<SlideControl>();
  hazards_.emplace(e, *run_, *slides_);
  stages_.emplace(e, *run_, *hazards_);
  goal_.emplace(e, *run_, sleigh);
  continue_.emplace(e, *run_, continuePanel, rewardedAdUnit,
                    [this] { showCountdown(CountStart::kGoResume); });
  records_.emplace(e, *run_, newRecordLabel, ratePanel,
                   RunRecords::Links{storeLink, otherGamesLink});
  view_.emplace(
      e, *run_,
      ViewFollow::Rig{skierObject, viewRig, viewSideways, camera, viewFollowPoint, topBar},
      smoothValue);
  e.setService<SlideControl>(slides_);
  e.setService<RunContext>(run_);
  registerSnapshot();
}

void GameManager::onDestroy() {
  if (slides_ && world().service<SlideControl>() == slides_)
    world().setService<SlideControl>(nullptr);
  // A newer controller that woke before this one went owns the run now.
  if (!run_ || engine().service<RunContext>() != run_) return;
  engine().setService<RunContext>(nullptr);
  for (const SnapshotValue& v : kSnapshotValues) SnapshotRegistry::global().remove(v.key);
}

void GameManager::start() {
  // The view is fitted before the first set-up gives the camera its size.
  fitView();
  setUp();
  continue_->request();
  if (auto* s = spawnAnchorObject.get()) {
    if (auto* p = spawnAnchorStart.get()) s->setPosition(p->position());
    pointpo = s->localPosition();
  }
}

void GameManager::loadStage() {
  records_->load();
  stages_->applyCycle();
  stages_->loadStageScene();
}

void GameManager::setUp() {
  loadStage();
  hazards_->removeSpawnedZombies();
  goal_->removeSleighs();
  hazards_->removeEffects();
  // A heart's dropped ball rolls on stages without a slide, where nothing
  // else ever takes it back: left active, it would wait on the next attempt's
  // course below the reset camera.
  hazards_->removeSmallBalls();
  hazards_->removeBigBalls();
  run_->continues = 1;
  run_->distance = 0;
  view_->placeAtStart();
  if (auto* o = energyBar.get()) o->setLocalScale(kBarStart);
  // The anchor's place is copied only in running frames, yet the course's
  // own zombies take the playfield's bound from it when their layout first
  // wakes (the stage count, below). Left at zero on the first set-up after
  // launch, it pinned them to the middle of the slope for that attempt;
  // later set-ups keep the last run's value.
  if (run_->spawnAnchor == Vec3{})
    if (auto* o = spawnAnchorObject.get()) run_->spawnAnchor = o->position();
  setActive(skierObject, false);
  setActive(tapHand, false);
  setActive(newRecordLabel, false);
  setActive(energyBarHolder, false);
  if (GiftCounter* counter = world().service<GiftCounter>()) counter->arrived = 0;
  run_->gifts = 0;
  run_->goalMet = false;
  stages_->countStage();
  run_->attemptStage = run_->stage;
  waitAtStart();
  setActive(endingLock, records_->stored().clear != 1);
  continue_->close();
  cleared_ = false;
  records_->beginAttempt();
  run_->state = RunState::Idle;
}

// --- the per-frame dispatch --------------------------------------------------

void GameManager::traceState(int value) {
  // A running stage acts on Running every frame; tracing each would bury the
  // transitions that tools look for, so a stretch of them is traced once.
  if (value == RunState::Running && lastActed_ == RunState::Running) return;
  lastActed_ = value;
  engine().trace().emit("state", [value](nlohmann::json& j) { j["value"] = value; });
}

// Long: one case per run state, each a line or two or a call; the switch is the state table.
void GameManager::update() {
  continue_->tick();
  using namespace RunState;
  const int s = run_->state;
  if (cleared_ && (s == GameOver || s == CharacterDown || s == ContinueLapsed)) {
    // The sleigh was reached: the attempt has ended, and a late contact (a
    // heart's dropped ball rolling into the stopped skier under the clear
    // panel) must not turn it into a lost one.
    run_->state = Idle;
    return;
  }
  switch (s) {
    case BeginRun:  // the countdown ended: the character rides, zombies come
      beginRide();
      break;
    case Running:  // one frame of the ride: everything follows the character
      rideFrame();
      break;
    case ContinueOffered:  // freeze under the continue panel
      traceState(s);
      haltRun();
      run_->state = Idle;
      break;
    case Resume:  // the continue was taken: on from where everything stopped
      traceState(s);
      if (auto* o = skierObject.get())
        if (auto* a = o->getComponent<Animator>()) a->play("choutsnow");
      continue_->close();
      restartAll();
      run_->state = Running;
      break;
    case GameOver:  // freeze and show the game-over panel
      endWithGameOver();
      break;
    case ContinueLapsed:  // the red count to game over
      traceState(s);
      showCountdown(CountStart::kGoGameOver);
      run_->state = Idle;
      break;
    case RecordResult:  // a result panel has finished opening
      traceState(s);
      records_->showNewRecord();
      run_->state = Idle;
      break;
    case GiftGoalMet:  // the sleigh is placed, the goal labels turn, once per attempt
      traceState(s);
      goal_->place();
      setActive(done, true);
      setActive(doneLabel, false);
      run_->goalMet = true;
      run_->state = Running;
      break;
    case StageCleared:  // freeze, show the clear panel, store the next stage
      clearStage();
      break;
    case CharacterDown:  // the energy ran out: a continue, or the end
      traceState(s);
      continue_->atDown();
      break;
    case StartCountdown:  // the blue count before the run
      traceState(s);
      showCountdown(CountStart::kGoRun);
      run_->state = Idle;
      break;
    default:
      // Idle, and any value without a row, waits for the next write.
      break;
  }
}

void GameManager::beginRide() {
  traceState(run_->state);
  setActive(skierObject, true);
  if (auto* c = character()) c->speed = Skier::kRideSpeed;
  setActive(energyBarHolder, true);
  freeSkier();
  if (auto* o = spawnAnchorObject.get()) o->setLocalPosition(pointpo);
  startRoutine("GoBox");
  run_->state = RunState::Running;
}

void GameManager::rideFrame() {
  traceState(run_->state);
  if (auto* o = spawnAnchorObject.get()) run_->spawnAnchor = o->position();
  auto* c = skierObject.get();
  auto* b = energyBarHolder.get();
  if (c && b) {
    b->setPosition(c->position());
    if (!run_->trapped) b->setLocalScale(c->localScale());
  }
  view_->recordDistance();
  view_->follow();
  goal_->check();
}

void GameManager::endWithGameOver() {
  traceState(run_->state);
  continue_->close();
  haltRun();
  setActive(topLineText, false);
  setActive(continuePanel, false);
  // A count still running ends with the attempt: the red one after a
  // give-up would end it a second time over the game-over panel.
  setActive(countdown, false);
  setActive(gameOverPanel, true);
  records_->topScore();
  run_->state = RunState::Idle;
}

void GameManager::clearStage() {
  traceState(run_->state);
  cleared_ = true;
  stopAll();
  // Reaching the sleigh ends a zombie's hold: the skier leaves in it, and
  // the hand and the tap count must not stay over the clear. After
  // stopAll, so the view's zoom back out still runs.
  if (auto* c = character(); c && c->held) c->releaseHold("sleigh");
  // The energy bar stays on the slope where the skier left it otherwise.
  setActive(energyBarHolder, false);
  // The slide's balls stop with the run; a heart's dropped ball rolls on
  // any stage, and would roll on into the skier under the panel.
  hazards_->freezeSmallBalls();
  hazards_->freezeBigBalls();
  setActive(clearPanel, true);
  stages_->advance();
  records_->reportAchievement();
  records_->topScore();
  run_->state = RunState::Idle;
}

void GameManager::waitAtStart() {
  Skier* c = character();
  if (!c) return;
  // The player sees the skier through the stage title and the countdown:
  // placed at its start and riding at no speed until the count ends.
  c->speed = 0;
  setActive(skierObject, true);
  c->speed = 0;
}

void GameManager::haltRun() {
  stopAll();
  setActive(tapHand, false);
  if (SoundEffects* se = world().service<SoundEffects>()) se->StopZombieGrab();
}

void GameManager::showCountdown(int go) {
  if (auto* o = countdown.get()) {
    if (auto* c = o->getComponent<CountStart>()) c->SetGo(go);
    o->setActive(true);
  }
}

// --- stop and restart --------------------------------------------------------

void GameManager::stopAll() {
  hazards_->stopZombies();
  hazards_->stopSlide();
  // Ends the spawner: no zombie is spawned while the run stands still.
  stopAllRoutines();
  // The descent and the energy drain.
  if (auto* c = character()) c->stopAllRoutines();
}

void GameManager::restartAll() {
  if (auto* o = energyBar.get()) o->setLocalScale(kBarStart);
  freeSkier();
  hazards_->startZombies();
  hazards_->releaseSpawnedZombies();
  hazards_->restartSlide();
  startRoutine("GoBox");
  if (auto* c = character(); c && !c->move) c->startRoutine("MonsterMove");
}

void GameManager::freeSkier() {
  if (auto* c = character()) {
    if (c->held) c->endHoldForRestart();
    if (run_->trapped) c->breakOut();
  }
  if (run_->gifts < run_->giftGoal) {
    setActive(done, false);
    setActive(doneLabel, true);
  }
}

void GameManager::setState(int value) {
  run_->state = value;
}

void GameManager::restart() {
  if (!awoken()) return;
  freeSkier();
  hazards_->releaseSpawnedZombies();
  stages_->unloadStageScene();
  setUp();
}

void GameManager::backToStart() {
  engine().scenes().load(scene_names::kStart);
}

void GameManager::finishTutorial() {
  engine().settings().setInt("tuto", 1);
}

void GameManager::fitView() {
  if (awoken()) view_->fit();
}

void GameManager::showAdvert() {
  if (awoken()) continue_->show();
}

void GameManager::showRatePanel() {
  if (awoken()) records_->showRatePanel();
}

void GameManager::rate() {
  if (awoken()) records_->rate();
}

void GameManager::openLink(int which) {
  if (awoken()) records_->openLink(which);
}

// --- the spawner -----------------------------------------------------------------

namespace {
// The spawner waits at most this long before a zombie and the rest of the
// stage's interval after it, but never less than kMinGap.
constexpr float kSpawnLead = 3;
constexpr float kMinGap = 0.1f;
}  // namespace

Routine GameManager::spawnZombies() {
  for (;;) {
    const StageCycle::Difficulty& d = stages_->difficulty();
    float gap = d.maketime - kSpawnLead;
    if (gap <= 0) gap = kMinGap;
    co_await wait(d.maketime > kSpawnLead ? kSpawnLead : d.maketime);
    hazards_->spawnZombie(d.zspeedmin, d.zspeedmax, d.zrotatemin, d.zrotatemax);
    co_await wait(gap);
  }
}

// --- tutorial gate -------------------------------------------------------------

void GameManager::gateStage() {
  auto showTuto = [this](int kind) {
    if (auto* o = tutorialPanel2.get()) {
      if (auto* t = o->getComponent<TutorialPanel>()) t->obstacle = kind;
      o->setActive(true);
    }
  };
  switch (run_->stage) {
    case 1:
      setActive(tutorialPanel1, true);
      break;
    case 2:
      showTuto(TutorialPanel::kTree);
      break;
    case 4:
      showTuto(TutorialPanel::kRock);
      break;
    case 9:
      showTuto(TutorialPanel::kSnowball);
      break;
    case 17:
      setActive(tutorialPanel3, true);
      break;
    default:
      run_->state = RunState::StartCountdown;
      break;
  }
}

// --- snapshot values -------------------------------------------------------------

void GameManager::registerSnapshot() {
  for (const SnapshotValue& v : kSnapshotValues)
    SnapshotRegistry::global().add(v.key,
                                   [this, fill = v.fill](nlohmann::json& j) { fill(this, j); });
}

}  // namespace fl::game
