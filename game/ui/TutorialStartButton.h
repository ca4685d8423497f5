#pragma once
// Button hook of the tutorial panels without an obstacle picture: starts the
// run countdown and closes the panel it sits on.
#include "engine/core/Behaviour.h"

namespace fl {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class TutorialStartButton : public Behaviour {
 public:
  static void reflect(TypeBuilder<TutorialStartButton>& t);
  /// Starts the run countdown and deactivates its own object.
  void GoState13();

  /// What every tutorial panel's button does: writes RunState::StartCountdown
  /// and closes `panel`.
  static void startCountdownAndClose(SceneObject& panel);
};

}  // namespace fl::game
