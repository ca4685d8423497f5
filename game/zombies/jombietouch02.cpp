/*
 * Hands a touching skier to the runner two levels up through catchSkier, which disables this zone
 * after a successful grab.
 */
#include "game/zombies/jombietouch02.h"

#include "game/zombies/JombieMove.h"
#include "game/zombies/ZombieZones.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 2;
constexpr int kKind = 1;
}  // namespace

void jombietouch02::onTriggerEnter(Collider& other) {
  catchSkier<JombieMove>(*this, other, "jombie001ani002", kHeldSpeed, kKind);
}

}  // namespace fl::game
