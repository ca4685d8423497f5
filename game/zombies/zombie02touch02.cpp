/*
 * Grabs a touching skier through catchSkier with this kind's own eating state and held speed, 4
 * against the first kind's 2.
 */
#include "game/zombies/zombie02touch02.h"

#include "game/zombies/ZombieZones.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 4;
constexpr int kKind = 2;
}  // namespace

void zombie02touch02::onTriggerEnter(Collider& other) {
  catchSkier<zombie02Move>(*this, other, "jombie002ani002", kHeldSpeed, kKind);
}

}  // namespace fl::game
