#pragma once
// The collider part of a rolling snowball, a child of the root that carries
// SnowballRoll. Its tag says the kind: "snowball" swallows the skier (the
// character rides inside it, as a child of this object, and zombies it rolls
// over are stuck to it), "snowballs" only hits.
//
// Contacts, by the other collider's tag:
//  - "land" (below the view): the zombies stuck to this ball are let go and
//    switched off, a skier riding in it is set down where it is, still
//    trapped, and the whole snowball goes back to the pool.
//  - "gameover" (the end line): the zombies are let go and switched off, a
//    skier riding in a snowball is set down, still trapped; the hit sound
//    and a cyan burst. A "snowballs" ball goes back to the pool there; a
//    "snowball" rolls on.
// A skier set down stays trapped, its routines stopped, until its taps break
// it out or its energy runs out: the run can always end.
//
// Every frame the riders (the character, zombies) sink towards the middle of
// the ball, so whoever it swallowed shows inside it, tumbling as it spins.
// Burst() breaks the ball up: the way a skier gets out of it.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Skier;

class Snowball : public Behaviour {
 public:
  static void reflect(TypeBuilder<Snowball>& t);

  void update() override;
  void onTriggerEnter(Collider& other) override;

  /// Every active first-kind zombie ("box") that hangs on this object is
  /// detached, keeping its place; with `a` 1 it is switched off too.
  void DropZombies(int a);
  /// The active character, if it rides in a snowball (its parent is named
  /// "snowball"), is detached where it is; nothing else about it changes.
  void DropSkier();

  /// The ball breaks up in a burst of snow: its zombies are let go and
  /// switched off, a rider is set down, and the snowball goes back to the pool.
  void Burst();

  /// The character riding in this very ball, or null.
  Skier* rider() const;
  /// The ball's reach: its collider's radius at its world size; 0 without one.
  float radius() const;

 private:
  void setDownRider();
};

}  // namespace fl::game
