/*
 * Passes a skier's contact to the grab of the zombie two parents up, with this kind's animation,
 * speed and kind number.
 */
#include "game/zombies/zombie02touch02.h"

#include "engine/physics/Collider.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 4;
constexpr int kKind = 2;
}  // namespace

void zombie02touch02::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (!o.compareTag("ch")) return;
  SceneObject* reach = object().parent();
  SceneObject* zombie = reach ? reach->parent() : nullptr;
  auto* m = zombie ? zombie->getComponent<zombie02Move>() : nullptr;
  // Only a successful grab switches the zone off.
  if (m && m->grab(o, "jombie002ani002", kHeldSpeed, kKind)) object().setActive(false);
}

}  // namespace fl::game
