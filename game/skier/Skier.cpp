#include "game/skier/Skier.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/course/ObjectPooler.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/shared/StoredKeys.h"
#include "game/shared/ViewSize.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieKind.h"

namespace fl::game {

namespace {
constexpr float kSlope = 15;
constexpr int kTapsToBreakFree = 20;
// The camera size to zoom in to, for each size the run controller gives it.
constexpr float kStandardZoom = 9.64f;
constexpr float kNotchedZoom = 14;
// With reduced motion the grab's zoom goes this share of the way in.
constexpr float kGentleZoomShare = 0.35f;
// A turn's spray: its Y and Z stand the emitter up in the screen plane, and
// the X tilt leans it off the vertical, against the heading the skier turns
// from (away from the turn).
constexpr float kSprayUpright = -90;
constexpr float kSprayLean = 10;
constexpr float kSprayYaw = -90;
constexpr float kSprayRoll = 90;
// A full bar is 0.1 wide; a tree or rock takes a fifth of it, a small
// snowball three tenths. The drain and the refill move it a hundredth of a
// full bar a step.
constexpr float kFullBar = 0.1f;
constexpr float kTreeHit = 0.02f;
constexpr float kSnowballsHit = 0.03f;
constexpr float kEnergyStep = 0.001f;
constexpr float kDrainPeriod = 0.1f;
constexpr float kRefillPeriod = 0.2f;
// A slow refill gives a tenth of a full bar, then stops.
constexpr float kRefillAmount = 0.01f;
constexpr float kNormalTrailTime = 1;
// The count's outline says which way out: red for shaking a zombie off with
// reversals, blue for tapping out of a snowball.
constexpr Color kHeldOutline{1, 0, 0, 1};
constexpr Color kTrappedOutline{0, 0, 1, 1};
// Heart kinds the character takes a share of.
constexpr int kHeartRefill = 1;
constexpr int kHeartGrow = 4;
constexpr int kHeartShrink = 5;

// Read at each effect, so a change in the settings panel shows at the next.
bool reducedMotion(Engine& e) {
  return readStored(e.settings(), stored::kReducedMotion) == 1;
}

void setActive(const ObjectRef& r, bool on) {
  if (r) r->setActive(on);
}

void setTrailTime(const ObjectRef& r, float t) {
  if (!r) return;
  if (auto* tr = r->getComponent<TrailRenderer>()) tr->time = t;
}
}  // namespace

void Skier::reflect(fl::TypeBuilder<Skier>& t) {
  t.field("snoweffectpo", &Skier::sprayAnchor)
      .required()
      .field("cam", &Skier::gameCamera)
      .required()
      .field("energyDownFx", &Skier::energyDownFx)
      .field("trail", &Skier::trail)
      .required()
      .field("textTouchCOj", &Skier::tapsLabel)
      .field("imageHandOj", &Skier::tapHand)
      .field("fxOj", &Skier::holdEffect)
      .field("posinfo", &Skier::marginMarker)
      .required()
      .field("setposinfo", &Skier::trackEdgeMarker)
      .required()
      .field("bar", &Skier::bar)
      .required()
      .field("camfollow", &Skier::viewFollowPoint)
      .field("monvec", &Skier::headingLeft)
      .field("power", &Skier::unreadPower)
      .field("sp", &Skier::speed)
      .field("eat", &Skier::held)
      .field("move", &Skier::move)
      .field("moveTime", &Skier::moveTime)
      .field("curve", &Skier::curve)
      .op("Countsetpox", &Skier::measureMargin)
      .op("SwitchVec", &Skier::reverse)
      .op("TouchSwitch", &Skier::tap)
      .op("StopEat", &Skier::endHold)
      .op("StopEatRestart", &Skier::endHoldForRestart)
      .op("TouchTree", &Skier::TouchTree)
      .op("TouchSnowballs", &Skier::TouchSnowballs)
      .op("TouchSnowBall", &Skier::TouchSnowBall)
      .op("InSnowBall", &Skier::tapWhileTrapped)
      .op("OutSnowBall", &Skier::breakOut)
      .op("EffectOn", &Skier::EffectOn)
      .op("CamZoom", &Skier::zoomCamera)
      .op("ScaleUp", &Skier::ScaleUp)
      .op("ScaleDown", &Skier::ScaleDown)
      .routine("MonsterMove", &Skier::Descend)
      .routine("EnergyDown", &Skier::EnergyDown)
      .routine("EnergyUp", &Skier::EnergyUp)
      .routine("CzoomIn", &Skier::zoomIn)
      .routine("CzoomOut", &Skier::zoomOut);
}

RunContext* Skier::run() const {
  return world().service<RunContext>();
}

bool Skier::running() const {
  const RunContext* r = run();
  return r && r->state == RunState::Running;
}

bool Skier::trapped() const {
  const RunContext* r = run();
  return r && r->trapped;
}

void Skier::onEnable() {
  const Camera* camera = gameCamera ? gameCamera->getComponent<Camera>() : nullptr;
  camnow = camera ? camera->orthographicSize : 0;
  CheckCam();
  CheckZombie();
  if (trackEdgeMarker) limit = trackEdgeMarker->position();
  object().setPosition(kStartPoint);
  object().setEuler({0, 0, kSlope});
  headingLeft = 1;
  // Its first step runs here, before the margin below is measured: on the
  // very first ride it moves with the margin and speed of the last one.
  startRoutine("MonsterMove");
  measureMargin();
  RunContext* r = run();
  if (r) r->tapsToFree = kTapsToBreakFree;
  held = false;
  if (r) r->trapped = false;
  if (trail)
    if (auto* r = trail->getComponent<TrailRenderer>()) r->time = 1;
  speed = kRideSpeed;
}

void Skier::CheckCam() {
  camzoom = camnow == view_size::kStandard ? kStandardZoom : kNotchedZoom;
}

void Skier::CheckZombie() {
  if (held) releaseHold("reset");
  if (trapped()) {
    object().setParent(nullptr, true);
    run()->trapped = false;
  }
}

void Skier::measureMargin() {
  if (!marginMarker) return;
  margin = std::fabs(object().position().x - marginMarker->position().x);
}

fl::Routine Skier::Descend() {
  move = true;
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

void Skier::MoveDown() {
  SceneObject& o = object();
  o.translate({-speed * engine().time().deltaTime, 0, 0});
  Vec3 p = o.position();
  if (headingLeft == 1 && p.x - margin < -limit.x) {
    o.setPosition({margin - limit.x, p.y, p.z});
    reverse();
  }
  // The heading may just have flipped: the far edge is tested with the new one.
  p = o.position();
  if (headingLeft == 0 && p.x + margin > limit.x) {
    o.setPosition({limit.x - margin, p.y, p.z});
    reverse();
  }
}

void Skier::reverse() {
  if (!running()) return;
  SnowEffectSet();
  tiltAtReversal = object().euler().z;
  if (SoundEffects* se = world().service<SoundEffects>()) se->PlaySkiTurnSE();
  if (headingLeft == 0) {
    object().setEuler({0, 0, tiltAtReversal});
    headingLeft = 1;
  } else if (headingLeft == 1) {
    object().setEuler({0, 180, tiltAtReversal});
    headingLeft = 0;
  }
  handZombieToSnowball();
}

void Skier::tap() {
  if (!running()) return;
  const float x = object().position().x;
  if (x - margin < -limit.x || limit.x < x + margin) return;
  if (trapped())
    tapWhileTrapped();
  else
    reverse();
}

void Skier::SnowEffectSet() {
  const float tilt = headingLeft == 1   ? kSprayUpright - kSprayLean
                     : headingLeft == 0 ? kSprayUpright + kSprayLean
                                        : kSprayUpright;
  ObjectPooler* pool = world().service<ObjectPooler>();
  if (!pool || !sprayAnchor) return;
  SceneObject* spray = pool->GetPooledObject("snoweffect");
  if (!spray) return;
  spray->setPosition(sprayAnchor->position());
  spray->setParent(sprayAnchor.get(), true);
  spray->setEuler({tilt, kSprayYaw, kSprayRoll});
  spray->setActive(true);
}

void Skier::handZombieToSnowball() {
  RunContext* r = run();
  if (!held || !r) return;
  --r->tapsToFree;
  if (r->tapsToFree == 0 && held) releaseHold("taps");
}

// --- held by a zombie ----------------------------------------------------------

void Skier::EffectOn() {
  if (tapsLabel)
    if (auto* t = tapsLabel->getComponent<Text>()) t->setOutlineColor(kHeldOutline);
  setActive(tapHand, true);
  setActive(holdEffect, true);
}

void Skier::endHold() {
  if (SoundEffects* se = world().service<SoundEffects>()) se->StopZombieGrab();
  setActive(tapHand, false);
  setActive(holdEffect, false);
  stopRoutine("EnergyDown");
  playBar("energybaridle");
  if (ZombieRunner* z = holdingZombie()) z->endHold();
  zoomCamera(kZoomOut);
  speed = kRideSpeed;
  if (RunContext* r = run()) r->tapsToFree = kTapsToBreakFree;
}

ZombieRunner* Skier::holdingZombie() const {
  // The first marker below the character says which kind holds on; any
  // other value names no one.
  const auto* marker = object().getComponentInChildren<ZombieKind>();
  if (!marker) return nullptr;
  if (marker->kind == ZombieKind::kSecondKind)
    return object().getComponentInChildren<JumpingZombie>();
  if (marker->kind < ZombieKind::kSecondKind)
    return object().getComponentInChildren<CommonZombie>();
  return nullptr;
}

void Skier::endHoldForRestart() {
  if (held) releaseHold("reset");
}

void Skier::releaseHold(const char* how) {
  endHold();
  held = false;
  engine().trace().emit("release", [how](nlohmann::json& j) { j["how"] = how; });
}

// --- contacts ----------------------------------------------------------------

void Skier::onTriggerEnter(Collider& other) {
  if (trapped()) return;
  SceneObject& o = other.object();
  if (o.compareTag("heart")) {
    // Boom draws the heart's kind and leaves it in the run's lastHeart. The
    // heart is reached by its operation's name: the character needs nothing
    // of the heart's class.
    if (engine().callOperation(o, "Boom"))
      if (RunContext* r = run()) TakeHeart(r->lastHeart);
  } else if (o.compareTag("snowball")) {
    touchsnowOj = &o;
    TouchSnowBall();
  } else if (o.compareTag("snowballs")) {
    TouchSnowballs();
  }
}

void Skier::TakeHeart(int item) {
  if (item == kHeartRefill) {
    barsc = energy();
    if (barsc <= kFullBar) {
      barsc = kFullBar;
      if (bar) bar->setLocalScale({kFullBar, 1, 1});
    }
  } else if (item == kHeartGrow) {
    ScaleUp();
  } else if (item == kHeartShrink) {
    ScaleDown();
  }
}

void Skier::TouchTree() {
  knock(kTreeHit);
}

void Skier::TouchSnowballs() {
  knock(kSnowballsHit);
  engine().trace().emit("hit", [this](nlohmann::json& j) {
    j["by"] = "snowballs";
    j["energy"] = energy();
  });
}

void Skier::knock(float damage) {
  if (SoundEffects* se = world().service<SoundEffects>()) se->PlayZombieBurst();
  if (gameCamera && !reducedMotion(engine()))
    if (auto* a = gameCamera->getComponent<Animator>()) a->play("camshake");
  setActive(energyDownFx, true);
  barsc = energy();
  if (barsc > damage) {
    if (bar) bar->setLocalScale({barsc - damage, 1, 1});
    if (auto* a = object().getComponent<Animator>()) a->play("choutsnow");
    return;
  }
  if (bar) bar->setLocalScale({0, 1, 1});
  if (RunContext* r = run()) r->state = RunState::CharacterDown;
  stopForGood();
}

void Skier::stopForGood() {
  stopAllRoutines();
  move = false;
}

// --- trapped in a snowball -------------------------------------------------------

void Skier::TouchSnowBall() {
  if (SoundEffects* se = world().service<SoundEffects>()) se->StopZombieGrab();
  SceneObject& self = object();
  if (auto* c = self.getComponent<Collider>()) c->setEnabled(false);
  setTrailTime(trail, 0);
  if (auto* a = self.getComponent<Animator>()) a->setEnabled(false);
  if (RunContext* r = run()) r->trapped = true;
  chrotate = self.euler();
  headingWhenSwallowed = headingLeft;
  if (tapsLabel)
    if (auto* t = tapsLabel->getComponent<Text>()) t->setOutlineColor(kTrappedOutline);
  setActive(tapHand, true);
  // The descent, a running drain and a running zoom all end here.
  stopForGood();
  if (RunContext* r = run()) r->tapsToFree = kTapsToBreakFree;
  self.setParent(touchsnowOj.get(), true);
  setActive(holdEffect, false);
  if (held) {
    // The zombie rides into the ball still eating; only the hold on the
    // character ends, so nothing tells it to let go.
    if (ZombieRunner* z = holdingZombie()) z->object().setParent(touchsnowOj.get(), true);
    held = false;
    engine().log("zombie out");
    // The hold's zoom would otherwise stay for the rest of the stage: the
    // zoom-out is the only thing that gives the view back.
    zoomCamera(kZoomOut);
  }
  startRoutine("EnergyDown");
  engine().trace().write("trapped");
}

void Skier::tapWhileTrapped() {
  RunContext* r = run();
  if (!r) return;
  --r->tapsToFree;
  if (r->tapsToFree == 0) {
    breakOut();
    r->tapsToFree = kTapsToBreakFree;
    engine().trace().write("breakout");
  }
}

void Skier::breakOut() {
  if (SoundEffects* se = world().service<SoundEffects>()) se->StopZombieGrab();
  if (RunContext* r = run()) r->trapped = false;
  SceneObject& self = object();
  self.setEuler(chrotate);
  headingLeft = headingWhenSwallowed;
  setActive(tapHand, false);
  self.setParent(nullptr, true);
  stopRoutine("EnergyDown");
  if (auto* a = self.getComponent<Animator>()) {
    a->setEnabled(true);
    a->play("choutsnow");
  }
  playBar("energybaridle");
  if (auto* c = self.getComponent<Collider>()) c->setEnabled(true);
  speed = kRideSpeed;
  setTrailTime(trail, kNormalTrailTime);
  startRoutine("MonsterMove");
}

// --- energy ------------------------------------------------------------------

void Skier::playBar(const char* state) {
  if (bar)
    if (auto* a = bar->getComponent<Animator>()) a->play(state);
}

fl::Routine Skier::EnergyDown() {
  playBar("energybardown");
  for (;;) {
    // Read afresh each step: hits and refills in between add up.
    barsc = energy() - kEnergyStep;
    if (bar) bar->setLocalScale({barsc, 1, 1});
    if (barsc < 0) {
      playBar("energybaridle");
      setActive(holdEffect, false);
      if (RunContext* r = run())
        r->state = r->trapped ? RunState::GameOver : RunState::CharacterDown;
      stopForGood();
      co_return;
    }
    co_await fl::wait(kDrainPeriod);
  }
}

fl::Routine Skier::EnergyUp() {
  for (;;) {
    barsc = energy();
    if (barsc <= kFullBar) {
      barbonus += kEnergyStep;
      if (barbonus >= kRefillAmount) {
        // Ends once this step has added its share.
        stopRoutine("EnergyUp");
        barbonus = 0;
      }
      if (bar) bar->setLocalScale({barsc + kEnergyStep, 1, 1});
    }
    co_await fl::wait(kRefillPeriod);
  }
}

void Skier::ScaleUp() {
  if (held) releaseHold("size");
  if (auto* a = object().getComponent<Animator>()) a->play("chscaleup");
}

void Skier::ScaleDown() {
  if (held) releaseHold("size");
  if (auto* a = object().getComponent<Animator>()) a->play("chscaledown");
}

// --- camera zoom -------------------------------------------------------------

void Skier::zoomCamera(int cz) {
  // The new zoom takes its first step before the other one is stopped.
  if (cz == kZoomIn) {
    startRoutine("CzoomIn");
    stopRoutine("CzoomOut");
  } else if (cz == kZoomOut) {
    startRoutine("CzoomOut");
    stopRoutine("CzoomIn");
  }
}

float Skier::cameraSize() const {
  const Camera* c = gameCamera ? gameCamera->getComponent<Camera>() : nullptr;
  return c ? c->orthographicSize : 0.0f;
}

void Skier::setCameraSize(float size) {
  if (gameCamera)
    if (auto* c = gameCamera->getComponent<Camera>()) c->orthographicSize = size;
}

fl::Routine Skier::zoomIn() {
  float t = 0;
  const float from = cameraSize();
  const float to =
      reducedMotion(engine()) ? camnow + (camzoom - camnow) * kGentleZoomShare : camzoom;
  // Progress first, then the curve: the first step already moves, and the
  // last one evaluates at 1 or a frame's share past it (the curve holds).
  while (t < 1) {
    t += engine().time().deltaTime / moveTime;
    setCameraSize(from + (to - from) * curve.evaluate(t));
    co_await fl::nextFrame();
  }
}

fl::Routine Skier::zoomOut() {
  float t = 0;
  // From the zoom-in size: after an unfinished zoom-in the view jumps in
  // first, then eases out. Reduced motion eases out from where it stands.
  const float from = reducedMotion(engine()) ? cameraSize() : camzoom;
  while (t < 1) {
    t += engine().time().deltaTime / moveTime;
    setCameraSize(from + (camnow - from) * curve.evaluate(t));
    co_await fl::nextFrame();
  }
}

float Skier::energy() const {
  return bar ? bar->localScale().x : 0.0f;
}

}  // namespace fl::game
