#pragma once
// The continue button's pictures: when the button shows, its own image gets
// `okB01` and the image of `bon`, the button's second picture, gets `okB02`.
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

  ObjectRef bon;  ///< the button's second image
  SpriteRef okB01, okB02;

  void onEnable() override;
  /// Sets both pictures; an image that is missing is left alone.
  void SetButtonImage();
};

}  // namespace fl::game
