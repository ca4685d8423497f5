/*
 * Turns the skier's contact with the zone into a grab by the zombie two parents up.
 */
#include "game/zombies/jombietouch02.h"

#include "engine/physics/Collider.h"
#include "game/zombies/JombieMove.h"

namespace fl::game {

namespace {
constexpr float kHeldSpeed = 2;
constexpr int kKind = 1;
}  // namespace

void jombietouch02::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (!o.compareTag("ch")) return;
  SceneObject* reach = object().parent();
  SceneObject* zombie = reach ? reach->parent() : nullptr;
  auto* m = zombie ? zombie->getComponent<JombieMove>() : nullptr;
  // A refused grab leaves the zone on, so a later entry can try again.
  if (m && m->grab(o, "jombie001ani002", kHeldSpeed, kKind)) object().setActive(false);
}

}  // namespace fl::game
