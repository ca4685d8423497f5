/*
 * Runs the sleigh from first touch to departure. A skier's contact latches `c`, starts sound,
 * effect and animation, and writes the run state that GameManager::update acts on later. The
 * flight is separate: Sky starts it and Fly carries it on frame by frame. Activation clears the
 * latch, so the same object can serve again.
 */
#include "game/course/hut.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/giftani.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"

namespace fl::game {

namespace {
// Squared distance under which the sleigh is at its target.
constexpr float kArrived = 1e-10f;
}  // namespace

void hut::reflect(TypeBuilder<hut>& t) {
  t.field("target", &hut::target)
      .required()
      .field("moveTime", &hut::moveTime)
      .field("curve", &hut::curve)
      .op("Sky", &hut::Sky)
      .routine("Fly", &hut::Fly);
}

void hut::onEnable() {
  c = 0;
}

void hut::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig")) {
    if (c != 0) return;
    if (SEmanager* se = SEmanager::instance) se->PlaySleighSE();
    SceneObject& self = object();
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (SceneObject* fx = pool ? pool->GetPooledObject("hutFX") : nullptr) {
      fx->setPosition(self.position());
      fx->setEuler(self.euler());
      fx->setActive(true);
    }
    if (auto* a = self.getComponent<Animator>()) a->play("sleighOn");
    GameManager::state = RunState::StageCleared;
    // The zeroed count does not bring the goal back: GameManager::CheckClear also needs
    // giftboxclear to be false, and meeting the goal has set it true.
    GameManager::gift = 0;
    c = 1;
  } else if (o.compareTag("topland")) {
    object().setActive(false);
  }
}

void hut::Sky() {
  startRoutine("Fly");
}

Routine hut::Fly() {
  float t = 0;
  const Vec3 start = object().position();
  const SceneObject* to = target.get();
  // Without a target the routine ends before any movement, leaving the sleigh where it stands.
  if (!to) co_return;
  const Vec3 end = to->position();
  while (t < 1) {
    t = flightStep(t, engine().time().deltaTime, moveTime);
    // The same point as start + (end - start) * k, but exactly `end` at k = 1
    // however far down the course the sleigh is.
    const float k = curve.evaluate(t);
    // With x going from 2 to 10 and k at 0.25, p.x is 2 * 0.75 + 10 * 0.25 = 4.
    const Vec3 p = start * (1 - k) + end * k;
    object().setPosition(p);
    const Vec3 d = p - end;
    if (d.x * d.x + d.y * d.y + d.z * d.z < kArrived) object().setActive(false);
    co_await nextFrame();
  }
}

}  // namespace fl::game
