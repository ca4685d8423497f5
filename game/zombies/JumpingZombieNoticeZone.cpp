/*
 * Routes contacts by tag to the zombie on the parent object: the skier triggers a lunge, a removal
 * line retires it, others do nothing.
 */
#include "game/zombies/JumpingZombieNoticeZone.h"

#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieZones.h"

namespace fl::game {

void JumpingZombieNoticeZone::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  if (!zombie) return;
  SceneObject& o = other.object();
  if (o.compareTag("ch"))
    lunge(*zombie, "jombie002ani001");
  else if (isRemovalLine(o))
    retire<JumpingZombie>(*zombie);
}

}  // namespace fl::game
