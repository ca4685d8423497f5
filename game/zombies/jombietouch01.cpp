#include "game/zombies/jombietouch01.h"

#include "game/zombies/JombieMove.h"
#include "game/zombies/ZombieZones.h"
#include "game/zombies/checkZombie.h"

namespace fl::game {

void jombietouch01::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  if (!zombie) return;
  SceneObject& o = other.object();
  const auto* marker = zombie->getComponent<checkZombie>();
  const int check = marker ? marker->check : checkZombie::kPlaced;
  if (o.compareTag("ch")) {
    // A spawned zombie comes up from below: it only goes for a skier that
    // has not yet passed above it.
    if (check == checkZombie::kPlaced || o.position().y <= zombie->position().y)
      lunge(*zombie, "jombie001ani001");
  }
  if (o.compareTag("land") && check == checkZombie::kSpawned) {
    if (auto* m = zombie->getComponent<JombieMove>()) {
      m->stopAllRoutines();
      m->Delself();
    }
  }
  if (isRemovalLine(o) && check == checkZombie::kPlaced) retire<JombieMove>(*zombie);
}

}  // namespace fl::game
