/*
 * Compares the run's trapped flag with its own copy from the last check and shows the change:
 * swallowed on the way in, brokeOut on the way out. While the skier is trapped, each check notes
 * the ball carrying it, because by the break-out the skier may no longer be that ball's child.
 */
#include "game/course/SnowTrap.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/Snowball.h"
#include "game/shared/RunContext.h"
#include "game/skier/Skier.h"

namespace fl::game {

namespace {
// A ball this close to the skier at its break-out is the one it got out of
// (it was set down by it a moment ago, or the ball is still around it).
constexpr float kStillAround = 1;

void snowBurst(const World& world, Vec3 at) {
  // Without a pool or a free clone there is just no puff.
  ObjectPooler* pool = world.service<ObjectPooler>();
  if (SceneObject* fx = pool ? pool->GetPooledObject("snowburst") : nullptr) {
    fx->setPosition(at);
    fx->setActive(true);
  }
}

Snowball* carriedBy(const SceneObject& character) {
  SceneObject* p = character.parent();
  return p ? p->getComponent<Snowball>() : nullptr;
}
}  // namespace

void SnowTrap::reflect(TypeBuilder<SnowTrap>& t) {
  t.field("ch", &SnowTrap::skier).required().routine("Watch", &SnowTrap::Watch);
}

void SnowTrap::onEnable() {
  trapped_ = false;
  carrier_ = {};
  startRoutine("Watch");
}

Routine SnowTrap::Watch() {
  for (;;) {
    check();
    co_await nextFrame();
  }
}

void SnowTrap::check() {
  SceneObject* character = skier.get();
  if (!character || !character->activeInHierarchy()) {
    trapped_ = false;
    carrier_ = {};
    return;
  }
  const auto* run = world().service<RunContext>();
  if (run && run->trapped) {
    if (!trapped_) swallowed(*character);
    trapped_ = true;
    Snowball* b = carriedBy(*character);
    carrier_ = b ? &b->object() : nullptr;
    return;
  }
  // Must precede the resets below, since brokeOut still needs carrier_.
  if (trapped_) brokeOut(*character);
  trapped_ = false;
  carrier_ = {};
}

void SnowTrap::swallowed(SceneObject& character) {
  snowBurst(world(), character.position());
  if (Snowball* b = carriedBy(character))
    if (auto* a = b->object().getComponent<Animator>()) a->play("gulp");
}

void SnowTrap::brokeOut(SceneObject& character) {
  // An inactive ball already counts as free in the pool, so it is not burst.
  SceneObject* c = carrier_.get();
  Snowball* b = c && c->activeInHierarchy() ? c->getComponent<Snowball>() : nullptr;
  if (b) {
    const Vec3 d = c->position() - character.position();
    // Measured in x and y only: a ball of radius 2 bursts when within 3 of the skier; farther off,
    // the snow puffs at the skier instead.
    if (std::sqrt(d.x * d.x + d.y * d.y) <= b->radius() + kStillAround) {
      b->Burst();
      return;
    }
  }
  snowBurst(world(), character.position());
}

}  // namespace fl::game
