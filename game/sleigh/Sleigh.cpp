#include "game/sleigh/Sleigh.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/GiftFlight.h"
#include "game/course/ObjectPooler.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

namespace {
// Squared distance under which the sleigh is at its target.
constexpr float kArrived = 1e-10f;
// The seat above the sleigh's pivot, in world units.
constexpr float kSeatHeight = 0.45f;

// The object that carries the skier's behaviour: the touching collider may sit
// on a child of it (the enlarged skier's own collider).
SceneObject& skierOf(SceneObject& touched) {
  for (SceneObject* o = &touched; o; o = o->parent())
    if (o->getComponent<Skier>()) return *o;
  return touched;
}

void setRiderSwitches(SceneObject& skier, bool on) {
  if (auto* col = skier.getComponent<Collider>()) col->setEnabled(on);
  if (auto* t = skier.getComponentInChildren<TrailRenderer>()) {
    t->emitting = on;
    t->clear();
  }
}
}  // namespace

void Sleigh::reflect(TypeBuilder<Sleigh>& t) {
  t.field("target", &Sleigh::target)
      .required()
      .field("moveTime", &Sleigh::moveTime)
      .field("curve", &Sleigh::curve)
      .op("Sky", &Sleigh::Sky)
      .routine("Fly", &Sleigh::Fly)
      .routine("Board", &Sleigh::Board);
}

void Sleigh::onEnable() {
  c = 0;
}

void Sleigh::onDisable() {
  letGo();
}

Vec3 Sleigh::seat() const {
  return object().position() + Vec3{0, kSeatHeight, 0};
}

void Sleigh::takeAboard(SceneObject& skier) {
  rider_ = &skier;
  setRiderSwitches(skier, false);
  // Upright and facing the way the sleigh faces (its mirrored copy on the
  // left half faces right).
  skier.setEuler({0, object().localScale().x < 0 ? 180.0f : 0.0f, 0});
  startRoutine("Board");
}

void Sleigh::letGo() {
  SceneObject* r = rider_.get();
  rider_ = nullptr;
  if (r) setRiderSwitches(*r, true);
}

Routine Sleigh::Board() {
  SceneObject* r = rider_.get();
  if (!r) co_return;
  const Vec3 from = r->position();
  float t = 0;
  while (t < 1 && rider_.get() == r) {
    t = std::min(1.0f, t + engine().time().deltaTime / kBoardTime);
    const float k = t * t * (3 - 2 * t);
    r->setPosition(from * (1 - k) + seat() * k);
    co_await nextFrame();
  }
}

void Sleigh::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig")) {
    if (c != 0) return;
    if (SoundEffects* se = world().service<SoundEffects>()) se->PlaySleighSE();
    SceneObject& self = object();
    ObjectPooler* pool = world().service<ObjectPooler>();
    if (SceneObject* fx = pool ? pool->GetPooledObject("hutFX") : nullptr) {
      fx->setPosition(self.position());
      fx->setEuler(self.euler());
      fx->setActive(true);
    }
    if (auto* a = self.getComponent<Animator>()) a->play("sleighOn");
    if (auto* run = world().service<RunContext>()) {
      run->state = RunState::StageCleared;
      run->gifts = 0;
    }
    c = 1;
    takeAboard(skierOf(o));
  } else if (o.compareTag("topland")) {
    object().setActive(false);
  }
}

void Sleigh::Sky() {
  startRoutine("Fly");
}

Routine Sleigh::Fly() {
  float t = 0;
  const Vec3 start = object().position();
  const SceneObject* to = target.get();
  if (!to) co_return;
  const Vec3 end = to->position();
  while (t < 1) {
    t = flightStep(t, engine().time().deltaTime, moveTime);
    // The same point as start + (end - start) * k, but exactly `end` at k = 1
    // however far down the course the sleigh is.
    const float k = curve.evaluate(t);
    const Vec3 p = start * (1 - k) + end * k;
    object().setPosition(p);
    if (SceneObject* r = rider_.get()) {
      stopRoutine("Board");
      r->setPosition(seat());
    }
    const Vec3 d = p - end;
    if (d.x * d.x + d.y * d.y + d.z * d.z < kArrived) object().setActive(false);
    co_await nextFrame();
  }
}

}  // namespace fl::game
