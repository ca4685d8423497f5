#pragma once
// The first kind's notice zone, a direct child of the zombie: the skier
// coming into view makes the zombie lunge, and the course's removal lines
// take the zombie out. What counts depends on the zombie's ZombieKind:
// spawned zombies (1) only see a skier level with them or below, and go at
// "land"; hand-placed ones (0) see it anywhere, and go at "endlineset" and
// "topland".
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class CommonZombieNoticeZone : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<CommonZombieNoticeZone>&) {}
  void onTriggerEnter(fl::Collider& other) override;
};

}  // namespace fl::game
