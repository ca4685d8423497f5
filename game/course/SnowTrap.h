#pragma once
// What the player sees of the skier being swallowed by a snowball and
// breaking out of it. The character does the trapping itself
// (the run's `trapped`); this watches it from the game scene:
//  - swallowed: the ball gulps (its "gulp" state) and snow puffs up where
//    the skier went in;
//  - out (twenty taps, or freed by the run controller): the ball it rode in
//    bursts in a shower of snow, with its zombies. Bursting it also keeps the
//    skier, its collider back on, from meeting the ball it just left and
//    being swallowed again at once. A skier set down by its ball (at "land"
//    or the end line) breaks out where it sits, with a burst of snow.
//
// Contract: the watch runs as the routine "Watch", once a frame after every
// update and before the frame's contacts, so a break-out made by a tap or by
// the run controller's update is seen before the physics can swallow again.
// A character switched off (a new set-up) is forgotten without a burst.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SnowTrap : public Behaviour {
 public:
  static void reflect(TypeBuilder<SnowTrap>& t);

  ObjectRef skier;  ///< the character

  void onEnable() override;

  /// The ball the character rode in at the last watch, or null.
  SceneObject* carrier() const { return carrier_.get(); }

 private:
  Routine Watch();
  void check();
  void swallowed(SceneObject& character);
  void brokeOut(SceneObject& character);

  bool trapped_ = false;
  ObjectRef carrier_;
};

}  // namespace fl::game
