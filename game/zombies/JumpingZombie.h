#pragma once
// The second zombie kind: placed by the stage content (tag "zombie002"),
// with a speed boost of `jumpSpeed`, no trail and no body zone. It runs and
// bounces like the first kind (see ZombieRunner), but its heading flag is
// never read from the rotation: it keeps the content's value (or the one of
// its last life).
#include "game/zombies/ZombieRunner.h"

namespace fl::game {

class JumpingZombie : public ZombieRunner {
 public:
  static void reflect(fl::TypeBuilder<JumpingZombie>& t);

  float jumpSpeed = 0;  ///< what SpeedUp adds (content)

  void onEnable() override;

  /// Adds `jumpSpeed`; the speed before is saved for Stop; growls.
  void SpeedUp();
  void endHold() override;
  void DestroySelf();
  void AllStop();
};

}  // namespace fl::game
