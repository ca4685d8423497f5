#pragma once
// Keeps a world-space overlay (the energy bar over the skier) under the
// panels: while any panel is up (UiSystem::topPanel), the object is drawn at
// no size, and it comes back at its own scale when the last panel goes. The
// object stays active, so nothing it runs (animations, routines) is cut.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class HideUnderPanels : public Behaviour {
 public:
  static void reflect(TypeBuilder<HideUnderPanels>& t);

  void update() override;
  void onDisable() override;

  bool hidden() const { return hidden_; }

 private:
  void show();

  bool hidden_ = false;
  Vec3 scale_{1, 1, 1};
};

}  // namespace fl::game
