#pragma once
// The continue button's pictures: when the button shows, its own image gets
// `picture` and the image of `secondImage`, the button's second picture, gets `secondPicture`.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class ContinueButton : public Behaviour {
 public:
  static void reflect(TypeBuilder<ContinueButton>& t);

  ObjectRef secondImage;  ///< the button's second image
  SpriteRef picture, secondPicture;

  void onEnable() override;
  /// Sets both pictures; an image that is missing is left alone.
  void SetButtonImage();
};

}  // namespace fl::game
