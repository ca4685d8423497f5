#pragma once
// "Leave this ride?": the pause panel's ways out of the game scene (the
// intro, the ending, the menu) throw the ride away, so they ask first. Ask()
// remembers where the player wants to go and shows the question; Yes() goes
// there, No() closes the question and leaves the pause panel as it was.
// Only the game scene's own panel asks; the ride stays paused under it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class LeaveConfirm : public Behaviour {
 public:
  static void reflect(TypeBuilder<LeaveConfirm>& t);

  /// The question's panel.
  ObjectRef panel;

  /// Shows the question for leaving to the scene `scene`.
  void Ask(const std::string& scene);
  /// Loads the scene asked for, if any.
  void Yes();
  /// Closes the question; nothing is left asked for.
  void No();

  const std::string& asked() const { return scene_; }

 private:
  std::string scene_;
};

}  // namespace fl::game
