#pragma once
// Keeps a UI element beside a world object on screen: the tap-to-escape hand
// and its count next to the skier they are about, where the player is looking.
//
// Contract:
//  - Every frame while active, the element's pivot goes to the target's height
//    on screen (plus `lift`), `gap` canvas units to one side of it.
//  - The side is the one towards the middle of the screen, chosen when the
//    element shows; it changes only when the element would no longer fit on
//    that side, so it doesn't hop across as the skier passes the middle.
//  - `left` and `right` are how far the element and what hangs on it reach
//    either side of its pivot, in canvas units; they decide what fits.
//  - Without a target, or outside a canvas, the element stays where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class HandFollow : public Behaviour {
 public:
  static void reflect(TypeBuilder<HandFollow>& t);

  fl::ObjectRef target;
  float gap = 60;
  float lift = 0;
  float left = 100;
  float right = 100;

  void onEnable() override;
  void update() override;

  /// 1 while the element sits right of the target, -1 left of it.
  int side() const { return side_; }

 private:
  void follow(bool chooseSide);

  int side_ = 1;
};

}  // namespace fl::game
