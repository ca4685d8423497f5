#include "game/zombies/CommonZombieNoticeZone.h"

#include "game/zombies/CommonZombie.h"
#include "game/zombies/ZombieKind.h"
#include "game/zombies/ZombieZones.h"

namespace fl::game {

void CommonZombieNoticeZone::onTriggerEnter(Collider& other) {
  SceneObject* zombie = object().parent();
  if (!zombie) return;
  SceneObject& o = other.object();
  const auto* marker = zombie->getComponent<ZombieKind>();
  const int check = marker ? marker->kind : ZombieKind::kPlaced;
  if (o.compareTag("ch")) {
    // A spawned zombie comes up from below: it only goes for a skier that
    // has not yet passed above it.
    if (check == ZombieKind::kPlaced || o.position().y <= zombie->position().y)
      lunge(*zombie, "jombie001ani001");
  }
  if (o.compareTag("land") && check == ZombieKind::kSpawned) {
    if (auto* m = zombie->getComponent<CommonZombie>()) {
      m->stopAllRoutines();
      m->RemoveSilently();
    }
  }
  if (isRemovalLine(o) && check == ZombieKind::kPlaced) retire<CommonZombie>(*zombie);
}

}  // namespace fl::game
