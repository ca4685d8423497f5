#pragma once
// The anchor that tells flying gifts where the HUD's gift counter is. It sits
// under the canvas beside the copies (same parent, same anchors), so its
// anchored position and theirs are in one frame. It owns the run's
// GiftCounter, the world's service from its awake() until it goes. In its
// start step, once, it moves onto the counter icon `counterIcon` and publishes
// its own anchored position as the counter's place.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "game/shared/GiftCounter.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class GiftCounterAnchor : public Behaviour {
 public:
  static void reflect(TypeBuilder<GiftCounterAnchor>& t);

  ObjectRef counterIcon;  ///< the HUD's gift counter icon

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  GiftCounter counter_;
};

}  // namespace fl::game
