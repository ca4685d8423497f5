/*
 * Adds the heading check, trail, body zone and animation states to the shared ZombieRunner
 * behaviour. Copies are reused, so onEnable() puts back what AllStop() switched off, and each way
 * out hides the trail or leaves through the base class.
 */
#include "game/zombies/JombieMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

namespace {
// A lunge is half as fast again as the run before it.
constexpr float kLunge = 1.5f;
// Seconds of trail while it shows.
constexpr float kTrailTime = 0.5f;

void setTrailTime(const ObjectRef& r, float t) {
  if (!r) return;
  if (auto* tr = r->getComponent<TrailRenderer>()) tr->time = t;
}
}  // namespace

void JombieMove::reflect(fl::TypeBuilder<JombieMove>& t) {
  t.field("trail", &JombieMove::trail).field("touch03", &JombieMove::touch03);
  reflectRunner(t);
  t.op("Delself", &JombieMove::Delself).op("Trailon", &JombieMove::Trailon);
}

void JombieMove::onEnable() {
  // Must come before beginRun(), whose routine takes its first step at once and tests monvec
  // against the edges.
  CheckVector();
  beginRun();
  setActive(touch03, true);
  if (auto* a = object().getComponent<Animator>()) {
    // Undoes freeze(), which leaves the animator disabled.
    a->setEnabled(true);
    a->play("jombie001idle");
  }
  ++zon;
}

// Compares exactly; at any other angle monvec keeps its earlier value.
void JombieMove::CheckVector() {
  const float y = object().euler().y;
  if (y == 0)
    monvec = 1;
  else if (y == 180)
    monvec = 0;
}

void JombieMove::SpeedUp() {
  // A speed of 4 becomes 6, with 4 saved for Stop().
  boost(sp * kLunge);
}

void JombieMove::StopEat() {
  letGo("jombie001ani003");
}

void JombieMove::DestroySelf() {
  destroySelf("jombie001ani002");
}

void JombieMove::AllStop() {
  hideTrail();
  freeze();
  setActive(touch03, false);
}

void JombieMove::Delself() {
  // Done before the object goes off, so the copy's next life doesn't begin with the trail showing.
  hideTrail();
  object().setActive(false);
}

void JombieMove::Trailon() {
  setTrailTime(trail, kTrailTime);
  setActive(trail, true);
  engine().log("trail on");
}

void JombieMove::hideTrail() {
  setTrailTime(trail, 0);
  setActive(trail, false);
}

}  // namespace fl::game
