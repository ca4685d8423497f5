/*
 * Starts the lunge animation when the skier enters, and takes the zombie out at the two removal
 * tags, without asking for a checkZombie.
 */
#include "game/zombies/zombie02touch01.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {

void zombie02touch01::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  if (!zombie) return;
  SceneObject& o = other.object();
  if (o.compareTag("ch")) {
    if (auto* a = zombie->getComponent<Animator>()) a->play("jombie002ani001");
  } else if (o.compareTag("endlineset") || o.compareTag("topland")) {
    // A zombie without zombie02Move has no routines to stop here but is still switched off.
    if (auto* m = zombie->getComponent<zombie02Move>()) m->stopAllRoutines();
    zombie->setActive(false);
  }
}

}  // namespace fl::game
