#include "game/zombies/jombietouch01.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/zombies/JombieMove.h"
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
      if (auto* a = zombie->getComponent<Animator>()) a->play("jombie001ani001");
  }
  if (o.compareTag("land") && check == checkZombie::kSpawned) {
    if (auto* m = zombie->getComponent<JombieMove>()) {
      m->stopAllRoutines();
      m->Delself();
    }
  }
  if ((o.compareTag("endlineset") || o.compareTag("topland")) && check == checkZombie::kPlaced) {
    if (auto* m = zombie->getComponent<JombieMove>()) m->stopAllRoutines();
    zombie->setActive(false);
  }
}

}  // namespace fl::game
