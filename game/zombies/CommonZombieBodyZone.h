#pragma once
// The first kind's body zone, a direct child of the zombie (tagged
// "zombietouch03", which trees look for): a swallowing snowball freezes the
// zombie and carries it off, unless it is busy eating the skier; the shock
// wave, the grown skier ("chbig") and the end line burst it, letting go of
// the skier first. Bursts are traced as "zombie_burst" {by: the tag}.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class CommonZombieBodyZone : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<CommonZombieBodyZone>&) {}
  void onTriggerEnter(fl::Collider& other) override;
};

}  // namespace fl::game
