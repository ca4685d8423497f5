#include "game/zombies/zombie02Move.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"
#include "game/zombies/ZombieSteps.h"

namespace fl::game {

namespace {
void setActive(const ObjectRef& r, bool on) {
  if (r) r->setActive(on);
}
}  // namespace

void zombie02Move::reflect(fl::TypeBuilder<zombie02Move>& t) {
  t.field("touch01", &zombie02Move::touch01)
      .field("touch02", &zombie02Move::touch02)
      .field("point", &zombie02Move::point)
      .field("posinfo", &zombie02Move::posinfo)
      .field("monvec", &zombie02Move::monvec)
      .field("sp", &zombie02Move::sp)
      .field("jumpSpeed", &zombie02Move::jumpSpeed)
      .field("zon", &zombie02Move::zon)
      .op("SwitchVec", &zombie02Move::SwitchVec)
      .op("SpeedUp", &zombie02Move::SpeedUp)
      .op("Stop", &zombie02Move::Stop)
      .op("Move", &zombie02Move::Move)
      .op("StopEat", &zombie02Move::StopEat)
      .op("DestroySelf", &zombie02Move::DestroySelf)
      .op("AllStop", &zombie02Move::AllStop)
      .op("JombieOnSE", &zombie02Move::JombieOnSE)
      .op("MoveSet", &zombie02Move::MoveSet)
      .routine("MonsterMove", &zombie02Move::MonsterMove);
}

// Unlike the first kind, the heading is not read from the rotation: content
// that rotates this zombie must set `monvec` to match.
void zombie02Move::onEnable() {
  setmove = 1;
  startRoutine("MonsterMove");
  Countsetpox();
  setActive(touch01, true);
  setActive(touch02, false);
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(true);
  ++zon;
}

void zombie02Move::start() {
  limitpos = GameManager::setpoint;
}

void zombie02Move::Countsetpox() {
  setpox = zombie::edgeMargin(object(), posinfo.get(), setpox);
}

fl::Routine zombie02Move::MonsterMove() {
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

void zombie02Move::MoveDown() {
  zombie::runStep(object(), monvec, sp * engine().time().deltaTime, setpox, limitpos.x,
                  [this] { SwitchVec(); });
}

void zombie02Move::SwitchVec() {
  zombie::switchHeading(object(), monvec);
}

void zombie02Move::SpeedUp() {
  spp = sp;
  sp = sp + jumpSpeed;
  if (SEmanager* se = SEmanager::instance) se->PlayZombieSE();
}

void zombie02Move::Stop() {
  sp = spp;
  stopAllRoutines();
}

void zombie02Move::Move() {
  startRoutine("MonsterMove");
}

void zombie02Move::StopEat() {
  object().setParent(nullptr, true);
  if (auto* a = object().getComponent<Animator>()) a->play("jombie002ani003");
}

void zombie02Move::DestroySelf() {
  zombie::destroySelf(object(), "jombie002ani002", point);
}

void zombie02Move::AllStop() {
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(false);
  stopAllRoutines();
  setActive(touch01, false);
  setActive(touch02, false);
}

void zombie02Move::JombieOnSE() {
  if (SEmanager* se = SEmanager::instance) se->PlayJombieOnSE();
}

void zombie02Move::MoveSet() {
  const float step = sp * engine().time().deltaTime;
  if (setmove == 2)
    object().translate({step, 0, 0});
  else if (setmove == 1)
    object().translate({-step, 0, 0});
}

}  // namespace fl::game
