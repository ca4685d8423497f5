#pragma once
// Marker on a zombie's root telling the kinds apart for whoever holds it:
// `kind` 2 is the second kind (JumpingZombie), 1 or less the first
// (CommonZombie); spawned zombies carry 1. Set in the template, never written.
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

class ZombieKind : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<ZombieKind>& t) { t.field("check", &ZombieKind::kind); }

  /// First kind placed by a stage's content.
  static constexpr int kPlaced = 0;
  /// First kind spawned by the run controller.
  static constexpr int kSpawned = 1;
  static constexpr int kSecondKind = 2;

  int kind = 0;
};

}  // namespace fl::game
