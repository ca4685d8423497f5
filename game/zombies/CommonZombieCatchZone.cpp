/*
 * Hands each contact to the shared catchSkier with the first kind's values; the state name must
 * equal the one CommonZombie::DestroySelf checks.
 */
#include "game/zombies/CommonZombieCatchZone.h"

#include "game/zombies/CommonZombie.h"
#include "game/zombies/ZombieZones.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 2;
constexpr int kKind = 1;
}  // namespace

void CommonZombieCatchZone::onTriggerEnter(Collider& other) {
  catchSkier<CommonZombie>(*this, other, "jombie001ani002", kHeldSpeed, kKind);
}

}  // namespace fl::game
