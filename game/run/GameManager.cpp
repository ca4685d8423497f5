// Scene start, set-up, the per-frame dispatch on the run state and the stop
// and restart batches. The stage cycle, the records and the camera live in
// GameManagerStage.cpp, GameManagerRecords.cpp and GameManagerCamera.cpp.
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
#include "game/course/GiftCounter.h"
#include "game/services/LinkField.h"
#include "game/skier/Skier.h"
#include "game/ui/CountStart.h"
#include "game/ui/SoundEffects.h"
#include "game/ui/TutorialPanel.h"

namespace fl::game {

namespace {

// Where every set-up puts the camera rig's root.
constexpr Vec3 kCamStart{0, -5.5f, -50};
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
// when it goes. `gm` is the controller whose values show, null when none.
struct SnapshotValue {
  const char* key;
  void (*fill)(const GameManager* gm, nlohmann::json& j);
};
using GM = GameManager;
const SnapshotValue kSnapshotValues[] = {
    {"state", [](const GM*, nlohmann::json& j) { j = GM::state; }},
    {"stage", [](const GM*, nlohmann::json& j) { j = GM::stage; }},
    {"gamecycle", [](const GM*, nlohmann::json& j) { j = GM::gamecycle; }},
    {"stageadd", [](const GM*, nlohmann::json& j) { j = GM::stageadd; }},
    {"gift", [](const GM*, nlohmann::json& j) { j = GM::gift; }},
    {"giftboxcount", [](const GM*, nlohmann::json& j) { j = GM::giftboxcount; }},
    {"giftc", [](const GM*, nlohmann::json& j) { j = giftsArrived(); }},
    {"con", [](const GM*, nlohmann::json& j) { j = GM::con; }},
    {"distance", [](const GM*, nlohmann::json& j) { j = GM::distance; }},
    {"touchfast", [](const GM*, nlohmann::json& j) { j = Skier::tapsToBreakFree; }},
    {"insnowball", [](const GM*, nlohmann::json& j) { j = Skier::inSnowball; }},
    {"energy",
     [](const GM* gm, nlohmann::json& j) {
       auto* bar = gm ? gm->mpbar.get() : nullptr;
       j = bar ? nlohmann::json(bar->localScale().x) : nlohmann::json();
     }},
    {"ch",
     [](const GM* gm, nlohmann::json& j) {
       auto* o = gm ? gm->ch.get() : nullptr;
       if (!o) {
         j = nullptr;
         return;
       }
       const Vec3 p = o->position();
       j = {{"active", o->activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
       if (auto* c = o->getComponent<Skier>()) {
         j["monvec"] = c->headingLeft;
         j["eat"] = c->eat;
         j["sp"] = c->speed;
       }
     }},
    {"setpoint",
     [](const GM*, nlohmann::json& j) {
       j = {{"x", GM::setpoint.x}, {"y", GM::setpoint.y}};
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
       const RewardedAd* ad = gm ? gm->rewardedAdvert() : nullptr;
       j = !ad ? "none" : ad->isLoaded() ? "loaded" : "waiting";
     }},
};

}  // namespace

void GameManager::reflect(TypeBuilder<GameManager>& t) {
  t.field("ch", &GameManager::ch)
      .field("barmove", &GameManager::barmove)
      .field("mpbar", &GameManager::mpbar)
      .field("setpo", &GameManager::setpo)
      .field("point", &GameManager::point)
      .field("cam", &GameManager::cam)
      .field("camX", &GameManager::camX)
      .field("camera", &GameManager::camera)
      .field("camfollow", &GameManager::camfollow)
      .field("CountOj", &GameManager::CountOj)
      .field("imageHandOj", &GameManager::imageHandOj)
      .field("newRecordtext", &GameManager::newRecordtext)
      .field("topLineText", &GameManager::topLineText)
      .field("panelConti", &GameManager::panelConti)
      .field("panelGameOver", &GameManager::panelGameOver)
      .field("panelclear", &GameManager::panelclear)
      .field("done", &GameManager::done)
      .field("donetext", &GameManager::donetext)
      .field("lockending", &GameManager::lockending)
      .field("topBar", &GameManager::topBar)
      .field("panelrate", &GameManager::panelrate)
      .field("paneltuto01", &GameManager::paneltuto01)
      .field("paneltuto02A", &GameManager::paneltuto02A)
      .field("paneltuto03", &GameManager::paneltuto03)
      .field("sleigh", &GameManager::sleigh)
      .field("smoothValue", &GameManager::smoothValue)
      .field("storeLink", &GameManager::storeLink)
      .satisfies(isLinkValue, kLinkExpected)
      .field("otherGamesLink", &GameManager::otherGamesLink)
      .satisfies(isLinkValue, kLinkExpected)
      .field("rewardedAdUnit", &GameManager::rewardedAdUnit)
      .op("SetState", &GameManager::SetState)
      .op("Restart", &GameManager::Restart)
      .op("ReStartApp", &GameManager::ReStartApp)
      .op("FinishTuto", &GameManager::FinishTuto)
      .op("CheckItemBox", &GameManager::CheckItemBox)
      .op("DeviceSet", &GameManager::DeviceSet)
      .op("SetRatePanel", &GameManager::SetRatePanel)
      .op("OnRateButtonClick", &GameManager::OnRateButtonClick)
      .op("GoLink", &GameManager::GoLink)
      .op("ShowUAd", &GameManager::ShowUAd)
      .routine("GoBox", &GameManager::GoBox);
}

void GameManager::resetStatics() {
  state = 0;
  gift = 0;
  giftboxcount = 0;
  giftboxclear = false;
  house = 0;
  stage = 0;
  attemptStage = 0;
  gamecycle = 0;
  stageadd = 0;
  con = 0;
  setpoint = {};
  distance = 0;
  item2 = 0;
}

Skier* GameManager::character() const {
  auto* o = ch.get();
  return o ? o->getComponent<Skier>() : nullptr;
}

// --- lifecycle ---------------------------------------------------------------

void GameManager::awake() {
  world().setService<SlideControl>(&slides_);
  registerSnapshot();
}

void GameManager::onDestroy() {
  if (world().service<SlideControl>() == &slides_) world().setService<SlideControl>(nullptr);
  if (snapshotOwner_ != this) return;
  snapshotOwner_ = nullptr;
  for (const SnapshotValue& v : kSnapshotValues) SnapshotRegistry::global().remove(v.key);
}

void GameManager::start() {
  // The view is fitted before the first set-up gives the camera its size.
  DeviceSet();
  Starts();
  RequestReward();
  if (auto* s = setpo.get()) {
    if (auto* p = point.get()) s->setPosition(p->position());
    pointpo = s->localPosition();
  }
}

void GameManager::Starts() {
  Data();
  DestroyBox();
  DestroyHut();
  DestroyFX();
  // A heart's dropped ball rolls on stages without a slide, where nothing
  // else ever takes it back: left active, it would wait on the next attempt's
  // course below the reset camera.
  DestroySmBall();
  DestroySnowBall();
  con = 1;
  distance = 0;
  if (auto* o = cam.get()) o->setPosition(kCamStart);
  if (auto* o = camX.get()) o->setLocalPosition({0, 0, 0});
  if (auto* o = camera.get())
    if (auto* c = o->getComponent<Camera>()) c->orthographicSize = CamZoom;
  if (auto* o = mpbar.get()) o->setLocalScale(kBarStart);
  // The anchor's place is copied only in running frames, yet the course's
  // own zombies take the playfield's bound from it when their layout first
  // wakes (SetStageCount, below). Left at zero on the first set-up after
  // launch, it pinned them to the middle of the slope for that attempt;
  // later set-ups keep the last run's value.
  if (setpoint == Vec3{})
    if (auto* o = setpo.get()) setpoint = o->position();
  setActive(ch, false);
  setActive(imageHandOj, false);
  setActive(newRecordtext, false);
  setActive(barmove, false);
  if (GiftCounter* counter = world().service<GiftCounter>()) counter->arrived = 0;
  gift = 0;
  house = 0;
  giftboxclear = false;
  SetStageCount();
  attemptStage = stage;
  waitAtStart();
  setActive(lockending, rec_.clear != 1);
  offerOpen_ = false;
  cleared_ = false;
  newRecord_ = false;
  state = RunState::Idle;
}

// --- the per-frame dispatch --------------------------------------------------

void GameManager::traceState(int value) {
  // A running stage acts on Running every frame; tracing each would bury the
  // transitions that tools look for, so a stretch of them is traced once.
  if (value == RunState::Running && lastActed_ == RunState::Running) return;
  lastActed_ = value;
  engine().trace().emit("state", [value](nlohmann::json& j) { j["value"] = value; });
}

void GameManager::update() {
  countRetry();
  using namespace RunState;
  const int s = state;
  if (cleared_ && (s == GameOver || s == CharacterDown || s == ContinueLapsed)) {
    // The sleigh was reached: the attempt has ended, and a late contact (a
    // heart's dropped ball rolling into the stopped skier under the clear
    // panel) must not turn it into a lost one.
    state = Idle;
    return;
  }
  switch (s) {
    case BeginRun:  // the countdown ended: the character rides, zombies come
      traceState(s);
      setActive(ch, true);
      if (auto* c = character()) c->speed = Skier::kRideSpeed;
      setActive(barmove, true);
      ReSetCH();
      if (auto* o = setpo.get()) o->setLocalPosition(pointpo);
      startRoutine("GoBox");
      state = Running;
      break;
    case Running: {  // one frame of the ride: everything follows the character
      traceState(s);
      if (auto* o = setpo.get()) setpoint = o->position();
      auto* c = ch.get();
      auto* b = barmove.get();
      if (c && b) {
        b->setPosition(c->position());
        if (!Skier::inSnowball) b->setLocalScale(c->localScale());
      }
      DistanceRecord();
      CameraMove();
      CheckClear();
      break;
    }
    case ContinueOffered:  // freeze under the continue panel
      traceState(s);
      haltRun();
      state = Idle;
      break;
    case Resume:  // the continue was taken: on from where everything stopped
      traceState(s);
      if (auto* o = ch.get())
        if (auto* a = o->getComponent<Animator>()) a->play("choutsnow");
      offerOpen_ = false;
      AllReStart();
      state = Running;
      break;
    case GameOver:  // freeze and show the game-over panel
      traceState(s);
      offerOpen_ = false;
      haltRun();
      setActive(topLineText, false);
      setActive(panelConti, false);
      // A count still running ends with the attempt: the red one after a
      // give-up would end it a second time over the game-over panel.
      setActive(CountOj, false);
      setActive(panelGameOver, true);
      TopScore();
      state = Idle;
      break;
    case ContinueLapsed:  // the red count to game over
      traceState(s);
      showCountdown(CountStart::kGoGameOver);
      state = Idle;
      break;
    case RecordResult:  // a result panel has finished opening
      traceState(s);
      ShowNewRecord();
      state = Idle;
      break;
    case GiftGoalMet:  // the sleigh is placed, the goal labels turn, once per attempt
      traceState(s);
      MakeHouses();
      setActive(done, true);
      setActive(donetext, false);
      giftboxclear = true;
      state = Running;
      break;
    case StageCleared:  // freeze, show the clear panel, store the next stage
      traceState(s);
      cleared_ = true;
      AllStop();
      // Reaching the sleigh ends a zombie's hold: the skier leaves in it, and
      // the hand and the tap count must not stay over the clear. After
      // AllStop, so the view's zoom back out still runs.
      if (auto* c = character(); c && c->eat) c->releaseHold("sleigh");
      // The energy bar stays on the slope where the skier left it otherwise.
      setActive(barmove, false);
      // The slide's balls stop with the run; a heart's dropped ball rolls on
      // any stage, and would roll on into the skier under the panel.
      StopSnowBalls();
      StopSnowBall();
      setActive(panelclear, true);
      NextStage();
      ArchievementCheck();
      TopScore();
      state = Idle;
      break;
    case CharacterDown:  // the energy ran out: a continue, or the end
      traceState(s);
      CheckContiUAds();
      break;
    case StartCountdown:  // the blue count before the run
      traceState(s);
      showCountdown(CountStart::kGoRun);
      state = Idle;
      break;
    default:
      // Idle, and any value without a row, waits for the next write.
      break;
  }
}

void GameManager::waitAtStart() {
  Skier* c = character();
  if (!c) return;
  // The player sees the skier through the stage title and the countdown:
  // placed at its start and riding at no speed until the count ends.
  c->speed = 0;
  setActive(ch, true);
  c->speed = 0;
}

void GameManager::haltRun() {
  AllStop();
  setActive(imageHandOj, false);
  if (SoundEffects* se = world().service<SoundEffects>()) se->StopZombieGrab();
}

void GameManager::showCountdown(int go) {
  if (auto* o = CountOj.get()) {
    if (auto* c = o->getComponent<CountStart>()) c->SetGo(go);
    o->setActive(true);
  }
}

// --- stop and restart --------------------------------------------------------

void GameManager::AllStop() {
  StopBoxMove();
  StopSnowStage();
  // Ends GoBox: no zombie is spawned while the run stands still.
  stopAllRoutines();
  // The descent and the energy drain.
  if (auto* c = character()) c->stopAllRoutines();
}

void GameManager::AllReStart() {
  if (auto* o = mpbar.get()) o->setLocalScale(kBarStart);
  ReSetCH();
  StartBoxMove();
  OutJombies();
  GoSnowStage();
  startRoutine("GoBox");
  if (auto* c = character(); c && !c->move) c->startRoutine("MonsterMove");
}

void GameManager::ReSetCH() {
  if (auto* c = character()) {
    if (c->eat) c->StopEatRestart();
    if (Skier::inSnowball) c->OutSnowBall();
  }
  if (gift < giftboxcount) {
    setActive(done, false);
    setActive(donetext, true);
  }
}

void GameManager::SetState(int a) {
  state = a;
}

void GameManager::Restart() {
  ReSetCH();
  OutJombies();
  UnLoadScene();
  Starts();
}

void GameManager::ReStartApp() {
  engine().scenes().load(scene_names::kStart);
}

void GameManager::FinishTuto() {
  engine().settings().setInt("tuto", 1);
}

void GameManager::CheckClear() {
  if (gift >= giftboxcount && !giftboxclear) state = RunState::GiftGoalMet;
}

// --- tutorial gate -------------------------------------------------------------

void GameManager::CheckItemBox() {
  auto showTuto = [this](int kind) {
    if (auto* o = paneltuto02A.get()) {
      if (auto* t = o->getComponent<TutorialPanel>()) t->settuto = kind;
      o->setActive(true);
    }
  };
  switch (stage) {
    case 1:
      setActive(paneltuto01, true);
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
      setActive(paneltuto03, true);
      break;
    default:
      state = RunState::StartCountdown;
      break;
  }
}

// --- snapshot values -------------------------------------------------------------

void GameManager::registerSnapshot() {
  snapshotOwner_ = this;
  for (const SnapshotValue& v : kSnapshotValues)
    SnapshotRegistry::global().add(v.key,
                                   [fill = v.fill](nlohmann::json& j) { fill(snapshotOwner_, j); });
}

}  // namespace fl::game
