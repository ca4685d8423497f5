#include "game/character/chMove.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"
#include "game/zombies/JombieMove.h"
#include "game/zombies/checkZombie.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {

int chMove::touchfast = 0;
bool chMove::insnowball = false;

namespace {
constexpr float kSlope = 15;
constexpr float kRideSpeed = 8;
constexpr int kTapsToBreakFree = 20;
// The camera size to zoom in to, for each size the run controller gives it.
constexpr float kStandardZoom = 9.64f;
constexpr float kNotchedZoom = 14;
// A turn's spray: its Y and Z stand the emitter up in the screen plane, and
// the X tilt leans it off the vertical, against the heading the skier turns
// from (away from the turn).
constexpr float kSprayUpright = -90;
constexpr float kSprayLean = 10;
constexpr float kSprayYaw = -90;
constexpr float kSprayRoll = 90;
// A full bar is 0.1 wide; a tree or rock takes a fifth of it.
constexpr float kTreeHit = 0.02f;
// The drain takes a thousandth every tenth of a second: ten seconds from
// full to empty.
constexpr float kDrainStep = 0.001f;
constexpr float kDrainWait = 0.1f;

void playBar(const ObjectRef& bar, const char* state) {
  if (bar)
    if (auto* a = bar->getComponent<Animator>()) a->play(state);
}
}  // namespace

void chMove::reflect(fl::TypeBuilder<chMove>& t) {
  t.field("snoweffectpo", &chMove::snoweffectpo)
      .required()
      .field("cam", &chMove::cam)
      .required()
      .field("energyDownFx", &chMove::energyDownFx)
      .field("trail", &chMove::trail)
      .required()
      .field("textTouchCOj", &chMove::textTouchCOj)
      .field("imageHandOj", &chMove::imageHandOj)
      .field("fxOj", &chMove::fxOj)
      .field("posinfo", &chMove::posinfo)
      .required()
      .field("setposinfo", &chMove::setposinfo)
      .required()
      .field("bar", &chMove::bar)
      .required()
      .field("camfollow", &chMove::camfollow)
      .field("monvec", &chMove::monvec)
      .field("power", &chMove::power)
      .field("sp", &chMove::sp)
      .field("eat", &chMove::eat)
      .field("move", &chMove::move)
      .field("moveTime", &chMove::moveTime)
      .field("curve", &chMove::curve)
      .op("Countsetpox", &chMove::Countsetpox)
      .op("SwitchVec", &chMove::SwitchVec)
      .op("TouchSwitch", &chMove::TouchSwitch)
      .op("StopEat", &chMove::StopEat)
      .op("StopEatRestart", &chMove::StopEatRestart)
      .op("TouchTree", &chMove::TouchTree)
      .routine("MonsterMove", &chMove::MonsterMove)
      .routine("EnergyDown", &chMove::EnergyDown);
}

void chMove::resetStatics() {
  touchfast = 0;
  insnowball = false;
}

void chMove::onEnable() {
  const Camera* camera = cam ? cam->getComponent<Camera>() : nullptr;
  camnow = camera ? camera->orthographicSize : 0;
  CheckCam();
  CheckZombie();
  if (setposinfo) limitpos = setposinfo->position();
  object().setPosition(kStartPoint);
  object().setEuler({0, 0, kSlope});
  monvec = 1;
  // Its first step runs here, before the margin below is measured: on the
  // very first ride it moves with the margin and speed of the last one.
  startRoutine("MonsterMove");
  Countsetpox();
  touchfast = kTapsToBreakFree;
  eat = false;
  insnowball = false;
  if (trail)
    if (auto* r = trail->getComponent<TrailRenderer>()) r->time = 1;
  sp = kRideSpeed;
}

void chMove::CheckCam() {
  camzoom = camnow == GameManager::kStandardCamZoom ? kStandardZoom : kNotchedZoom;
}

void chMove::CheckZombie() {
  if (eat) {
    StopEat();
    eat = false;
  }
  if (insnowball) {
    object().setParent(nullptr, true);
    insnowball = false;
  }
}

void chMove::Countsetpox() {
  if (!posinfo) return;
  setpox = std::fabs(object().position().x - posinfo->position().x);
}

fl::Routine chMove::MonsterMove() {
  move = true;
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

fl::Routine chMove::EnergyDown() {
  playBar(bar, "energybardown");
  for (;;) {
    // Read afresh each step: hits and refills between steps add up.
    barsc = energy() - kDrainStep;
    if (bar) bar->setLocalScale({barsc, 1, 1});
    if (barsc < 0) {
      playBar(bar, "energybaridle");
      if (fxOj) fxOj->setActive(false);
      GameManager::state = insnowball ? RunState::GameOver : RunState::CharacterDown;
      stopAllRoutines();
      move = false;
      co_return;
    }
    co_await fl::wait(kDrainWait);
  }
}

void chMove::MoveDown() {
  SceneObject& o = object();
  o.translate({-sp * engine().time().deltaTime, 0, 0});
  Vec3 p = o.position();
  if (monvec == 1 && p.x - setpox < -limitpos.x) {
    o.setPosition({setpox - limitpos.x, p.y, p.z});
    SwitchVec();
  }
  // The heading may just have flipped: the far edge is tested with the new one.
  p = o.position();
  if (monvec == 0 && p.x + setpox > limitpos.x) {
    o.setPosition({limitpos.x - setpox, p.y, p.z});
    SwitchVec();
  }
}

void chMove::SwitchVec() {
  if (GameManager::state != RunState::Running) return;
  SnowEffectSet();
  roz = object().euler().z;
  if (SEmanager* se = SEmanager::instance) se->PlaySkiTurnSE();
  if (monvec == 0) {
    object().setEuler({0, 0, roz});
    monvec = 1;
  } else if (monvec == 1) {
    object().setEuler({0, 180, roz});
    monvec = 0;
  }
  JombieOut();
}

void chMove::TouchSwitch() {
  if (GameManager::state != RunState::Running) return;
  const float x = object().position().x;
  if (x - setpox < -limitpos.x || limitpos.x < x + setpox) return;
  if (insnowball)
    InSnowBall();
  else
    SwitchVec();
}

void chMove::SnowEffectSet() {
  const float tilt = monvec == 1   ? kSprayUpright - kSprayLean
                     : monvec == 0 ? kSprayUpright + kSprayLean
                                   : kSprayUpright;
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  if (!pool || !snoweffectpo) return;
  SceneObject* spray = pool->GetPooledObject("snoweffect");
  if (!spray) return;
  spray->setPosition(snoweffectpo->position());
  spray->setParent(snoweffectpo.get(), true);
  spray->setEuler({tilt, kSprayYaw, kSprayRoll});
  spray->setActive(true);
}

void chMove::JombieOut() {
  if (!eat) return;
  --touchfast;
  if (touchfast == 0 && eat) {
    StopEat();
    eat = false;
  }
}

void chMove::InSnowBall() {
  // Breaking out at zero comes with the snowball contacts, which trap the
  // skier in the first place; until then the taps only count.
  --touchfast;
}

void chMove::StopEat() {
  if (SEmanager* se = SEmanager::instance) se->StopJombieOnSE();
  if (imageHandOj) imageHandOj->setActive(false);
  if (fxOj) fxOj->setActive(false);
  stopRoutine("EnergyDown");
  playBar(bar, "energybaridle");
  // The marker says which kind holds on; any other value tells no one.
  if (const auto* marker = object().getComponentInChildren<checkZombie>()) {
    if (marker->check == 2) {
      if (auto* z = object().getComponentInChildren<zombie02Move>()) z->StopEat();
    } else if (marker->check <= 1) {
      if (auto* z = object().getComponentInChildren<JombieMove>()) z->StopEat();
    }
  }
  sp = kRideSpeed;
  touchfast = kTapsToBreakFree;
}

void chMove::StopEatRestart() {
  if (eat) {
    StopEat();
    eat = false;
  }
}

void chMove::TouchTree() {
  if (SEmanager* se = SEmanager::instance) se->PlayJombieExplosionSE();
  if (cam)
    if (auto* a = cam->getComponent<Animator>()) a->play("camshake");
  if (energyDownFx) energyDownFx->setActive(true);
  barsc = energy();
  if (barsc > kTreeHit) {
    if (bar) bar->setLocalScale({barsc - kTreeHit, 1, 1});
    if (auto* a = object().getComponent<Animator>()) a->play("choutsnow");
    return;
  }
  if (bar) bar->setLocalScale({0, 1, 1});
  GameManager::state = RunState::CharacterDown;
  stopAllRoutines();
  move = false;
}

float chMove::energy() const {
  return bar ? bar->localScale().x : 0.0f;
}

}  // namespace fl::game
