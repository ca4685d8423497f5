#pragma once
// A rock of the course: like a tree (four pictures never repeated, a random
// mirrored size) but one size range for all pictures, no tree effect, no
// `pass`, and zombies run through it. Every "ch" contact knocks the skier:
// TouchTree, then reverse(), traced as {"event":"hit","by":"rock",...}.
// "endlineset" and "topland" switch it off.
#include "game/course/RockPictures.h"

namespace fl::game {

class Rock : public RockPictures {
 public:
  static void reflect(TypeBuilder<Rock>& t);

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void SetScale();
};

}  // namespace fl::game
