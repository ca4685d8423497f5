#pragma once
// The first kind's catch zone, two levels below the zombie (the lunge
// switches it on): a skier heading the same way that nothing holds yet is
// grabbed, slowed to 2, and the zone switches itself off.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class CommonZombieCatchZone : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<CommonZombieCatchZone>&) {}
  void onTriggerEnter(fl::Collider& other) override;
};

}  // namespace fl::game
