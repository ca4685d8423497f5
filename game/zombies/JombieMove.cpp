#include "game/zombies/JombieMove.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/TrailRenderer.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"
#include "game/zombies/ZombieSteps.h"

namespace fl::game {

namespace {
void setActive(const ObjectRef& r, bool on) {
  if (r) r->setActive(on);
}
void setTrailTime(const ObjectRef& r, float t) {
  if (!r) return;
  if (auto* tr = r->getComponent<TrailRenderer>()) tr->time = t;
}
}  // namespace

void JombieMove::reflect(fl::TypeBuilder<JombieMove>& t) {
  t.field("trail", &JombieMove::trail)
      .field("touch01", &JombieMove::touch01)
      .field("touch02", &JombieMove::touch02)
      .field("touch03", &JombieMove::touch03)
      .field("point", &JombieMove::point)
      .field("posinfo", &JombieMove::posinfo)
      .field("monvec", &JombieMove::monvec)
      .field("sp", &JombieMove::sp)
      .field("zon", &JombieMove::zon)
      .op("SwitchVec", &JombieMove::SwitchVec)
      .op("SpeedUp", &JombieMove::SpeedUp)
      .op("Stop", &JombieMove::Stop)
      .op("Move", &JombieMove::Move)
      .op("StopEat", &JombieMove::StopEat)
      .op("DestroySelf", &JombieMove::DestroySelf)
      .op("AllStop", &JombieMove::AllStop)
      .op("Delself", &JombieMove::Delself)
      .op("Trailon", &JombieMove::Trailon)
      .op("JombieOnSE", &JombieMove::JombieOnSE)
      .op("MoveSet", &JombieMove::MoveSet)
      .routine("MonsterMove", &JombieMove::MonsterMove);
}

void JombieMove::onEnable() {
  CheckVector();
  setmove = 1;
  // Its first step runs now, against the margin of the copy's last life.
  startRoutine("MonsterMove");
  Countsetpox();
  setActive(touch01, true);
  setActive(touch02, false);
  setActive(touch03, true);
  if (auto* a = object().getComponent<Animator>()) {
    a->setEnabled(true);
    a->play("jombie001idle");
  }
  ++zon;
}

void JombieMove::start() {
  // Read once per copy, after its first activation has already stepped.
  limitpos = GameManager::setpoint;
}

void JombieMove::CheckVector() {
  const float y = object().euler().y;
  if (y == 0)
    monvec = 1;
  else if (y == 180)
    monvec = 0;
}

void JombieMove::Countsetpox() {
  setpox = zombie::edgeMargin(object(), posinfo.get(), setpox);
}

fl::Routine JombieMove::MonsterMove() {
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

void JombieMove::MoveDown() {
  zombie::runStep(object(), monvec, sp * engine().time().deltaTime, setpox, limitpos.x,
                  [this] { SwitchVec(); });
}

void JombieMove::SwitchVec() {
  zombie::switchHeading(object(), monvec);
}

void JombieMove::SpeedUp() {
  spp = sp;
  sp = sp * 1.5f;
  if (SEmanager* se = SEmanager::instance) se->PlayZombieSE();
}

void JombieMove::Stop() {
  sp = spp;
  stopAllRoutines();
}

void JombieMove::Move() {
  startRoutine("MonsterMove");
}

void JombieMove::StopEat() {
  object().setParent(nullptr, true);
  if (auto* a = object().getComponent<Animator>()) a->play("jombie001ani003");
}

void JombieMove::DestroySelf() {
  zombie::destroySelf(object(), "jombie001ani002", point);
}

void JombieMove::AllStop() {
  setTrailTime(trail, 0);
  setActive(trail, false);
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(false);
  stopAllRoutines();
  setActive(touch01, false);
  setActive(touch02, false);
  setActive(touch03, false);
}

void JombieMove::Delself() {
  setTrailTime(trail, 0);
  setActive(trail, false);
  object().setActive(false);
}

void JombieMove::Trailon() {
  setTrailTime(trail, 0.5f);
  setActive(trail, true);
  engine().log("trail on");
}

void JombieMove::JombieOnSE() {
  if (SEmanager* se = SEmanager::instance) se->PlayJombieOnSE();
}

void JombieMove::MoveSet() {
  const float step = sp * engine().time().deltaTime;
  if (setmove == 2)
    object().translate({step, 0, 0});
  else if (setmove == 1)
    object().translate({-step, 0, 0});
}

}  // namespace fl::game
