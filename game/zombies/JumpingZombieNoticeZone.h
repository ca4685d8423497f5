#pragma once
// The second kind's notice zone, a direct child of the zombie: it lunges at
// the skier wherever it is, and goes at "endlineset" and "topland" (never
// at "land").
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class JumpingZombieNoticeZone : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<JumpingZombieNoticeZone>&) {}
  void onTriggerEnter(fl::Collider& other) override;
};

}  // namespace fl::game
