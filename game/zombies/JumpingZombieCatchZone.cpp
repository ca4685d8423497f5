/*
 * Hands each contact to the shared catchSkier with the second kind's values; the state name must
 * equal the one JumpingZombie::DestroySelf checks.
 */
#include "game/zombies/JumpingZombieCatchZone.h"

#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieZones.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 4;
constexpr int kKind = 2;
}  // namespace

void JumpingZombieCatchZone::onTriggerEnter(Collider& other) {
  catchSkier<JumpingZombie>(*this, other, "jombie002ani002", kHeldSpeed, kKind);
}

}  // namespace fl::game
