/*
 * Reacts on the parent zombie: a skier starts the lunge animation, while a removal line stops its
 * routines and deactivates it.
 */
#include "game/zombies/zombie02touch01.h"

#include "game/zombies/ZombieZones.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {

void zombie02touch01::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  if (!zombie) return;
  SceneObject& o = other.object();
  if (o.compareTag("ch"))
    lunge(*zombie, "jombie002ani001");
  else if (isRemovalLine(o))
    retire<zombie02Move>(*zombie);
}

}  // namespace fl::game
