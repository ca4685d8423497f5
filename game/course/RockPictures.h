#pragma once
// What a rock and a big rock have in common: the same four pictures (content
// fields rock001..rock004), one drawn afresh at each activation and never the
// one shown the time before, and the course lines that switch them off. How
// big each is drawn, and whether the skier cares, is theirs.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

class RockPictures : public Behaviour {
 public:
  SpriteRef rock001, rock002, rock003, rock004;

  int variant() const { return box_; }

 protected:
  template <class T>
  static void reflectPictures(TypeBuilder<T>& t) {
    t.field("rock001", static_cast<SpriteRef T::*>(&RockPictures::rock001))
        .required()
        .field("rock002", static_cast<SpriteRef T::*>(&RockPictures::rock002))
        .required()
        .field("rock003", static_cast<SpriteRef T::*>(&RockPictures::rock003))
        .required()
        .field("rock004", static_cast<SpriteRef T::*>(&RockPictures::rock004))
        .required();
  }

  /// Draws the next picture and gives it to the object's renderer.
  void showNextPicture();
  /// "endlineset" and "topland" take every rock off the slope.
  static bool isRemovalLine(const SceneObject& o) {
    return o.compareTag("endlineset") || o.compareTag("topland");
  }

 private:
  int box_ = 0;
  int box2_ = 0;
};

}  // namespace fl::game
