#pragma once
// Marks the button that the pause key (P, Pause, a gamepad's Start) presses:
// the HUD's pause button while riding, the pause panel's resume button while
// paused, so one key pauses and resumes. A marked button counts only where
// the keys are: inside the topmost FocusPanel when one is up, and outside
// every panel otherwise (a tutorial on top of the HUD swallows the key).
#include "engine/core/Component.h"

namespace fl {

template <class T>
class TypeBuilder;

class PauseKey final : public Component {
 public:
  static void reflect(TypeBuilder<PauseKey>& t);
};

}  // namespace fl
