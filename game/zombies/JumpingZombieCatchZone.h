#pragma once
// The second kind's catch zone, two levels below the zombie: as the first
// kind's, but the held skier keeps a speed of 4.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class JumpingZombieCatchZone : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<JumpingZombieCatchZone>&) {}
  void onTriggerEnter(fl::Collider& other) override;
};

}  // namespace fl::game
