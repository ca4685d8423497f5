/*
 * Adds the first kind's own parts to ZombieRunner: a heading taken from the rotation, a boost by a
 * factor, a trail and a body zone. Activation switches back on what an earlier life left off and
 * starts the shared run. The state names passed to the runner must match the animator's, since
 * destroySelf compares one with the playing state.
 */
#include "game/zombies/CommonZombie.h"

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

void CommonZombie::reflect(fl::TypeBuilder<CommonZombie>& t) {
  t.field("trail", &CommonZombie::trail).field("touch03", &CommonZombie::bodyZone);
  reflectRunner(t);
  t.op("Delself", &CommonZombie::RemoveSilently).op("Trailon", &CommonZombie::ShowTrail);
}

void CommonZombie::onEnable() {
  // Comes before beginRun(), whose routine takes its first step at once and tests the edges by
  // this heading.
  readHeading();
  beginRun();
  setActive(bodyZone, true);
  if (auto* a = object().getComponent<Animator>()) {
    // AllStop disables the animator, so a reused copy would otherwise stay frozen.
    a->setEnabled(true);
    a->play("jombie001idle");
  }
  ++activations;
}

void CommonZombie::readHeading() {
  // The compare is exact; at any other angle the heading keeps its last value.
  const float y = object().euler().y;
  if (y == 0)
    headingLeft = 1;
  else if (y == 180)
    headingLeft = 0;
}

void CommonZombie::SpeedUp() {
  // A speed of 4 becomes 6, and Stop goes back to 4.
  boost(speed * kLunge);
}

void CommonZombie::endHold() {
  letGo("jombie001ani003");
}

void CommonZombie::DestroySelf() {
  destroySelf("jombie001ani002");
}

void CommonZombie::AllStop() {
  hideTrail();
  freeze();
  setActive(bodyZone, false);
}

void CommonZombie::RemoveSilently() {
  hideTrail();
  object().setActive(false);
}

void CommonZombie::ShowTrail() {
  setTrailTime(trail, kTrailTime);
  setActive(trail, true);
  engine().log("trail on");
}

void CommonZombie::hideTrail() {
  setTrailTime(trail, 0);
  setActive(trail, false);
}

}  // namespace fl::game
