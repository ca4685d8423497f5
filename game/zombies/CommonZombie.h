#pragma once
// The common zombie: a pooled copy of the "box" template that runs down the
// slope on a diagonal and bounces between the playfield's side edges (see
// ZombieRunner), with a trail and a body zone of its own.
//
// Contract:
//  - The spawner places and rotates an inactive copy, sets `speed` and activates
//    it; activation reads the heading from the Y rotation, begins the run,
//    switches the body zone on and plays the idle state.
//  - SpeedUp, ShowTrail and the runner's animation operations are called by the
//    zombie's animations; endHold() by the character letting go; DestroySelf,
//    AllStop and RemoveSilently by the contact zones.
#include "game/zombies/ZombieRunner.h"

namespace fl::game {

class CommonZombie : public ZombieRunner {
 public:
  static void reflect(fl::TypeBuilder<CommonZombie>& t);

  fl::ObjectRef trail;     ///< carries the trail renderer
  fl::ObjectRef bodyZone;  ///< body zone

  void onEnable() override;

  /// Half as fast again; the speed before is saved for Stop; growls.
  void SpeedUp();
  void endHold() override;
  /// Frees a holding character, bursts green at `point`, deactivates.
  void DestroySelf();
  /// Freezes the zombie where it is, zones and trail off.
  void AllStop();
  /// Removes the zombie without a burst.
  void RemoveSilently();
  /// Shows the trail.
  void ShowTrail();

 private:
  void readHeading();
  void hideTrail();
};

}  // namespace fl::game
