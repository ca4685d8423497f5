#pragma once
// The anchor that tells flying gifts where the HUD's gift counter is. It sits
// under the canvas beside the copies (same parent, same anchors), so its
// anchored position and theirs are in one frame. In its start step, once, it
// moves onto the counter icon `giftboxui` and publishes its own anchored
// position in `giftpo`.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class GiftCounterAnchor : public Behaviour {
 public:
  static void reflect(TypeBuilder<GiftCounterAnchor>& t);
  static void resetStatics();

  /// The counter's place in the frame of the flying copies' parent.
  static inline Vec3 giftpo{};

  ObjectRef giftboxui;  ///< the HUD's gift counter icon

  void start() override;
};

}  // namespace fl::game
