#pragma once
// A big rock: scenery. It draws its picture and size like a rock, but keeps
// the mirroring the layout gave it (a layout x size of exactly 0 keeps the
// whole size), and nothing on the slope reacts to it. "endlineset" and
// "topland" switch it off.
#include "game/course/RockPictures.h"

namespace fl::game {

class BigRock : public RockPictures {
 public:
  static void reflect(TypeBuilder<BigRock>& t);

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void SetScale();
};

}  // namespace fl::game
