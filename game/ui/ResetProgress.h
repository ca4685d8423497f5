#pragma once
// "Reset progress?": the settings panel's way to start the game afresh asks
// first, as the ways out of a ride do. Ask() shows the question; No() closes
// it and nothing is changed; Yes() puts the progress keys back to their
// defaults in one write (stored::kProgress says which, and what is kept),
// closes the question and, when `then` names a scene, loads it: a ride under
// the panel was begun on the old progress, and clearing it would store the
// old stage again.
//
// Trace: {"event": "progress", "op": "reset"}, after the keys' "setting"
// lines.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class ResetProgress : public Behaviour {
 public:
  static void reflect(TypeBuilder<ResetProgress>& t);

  /// The question's panel.
  ObjectRef panel;
  /// The scene to go to after a reset; empty: stay.
  std::string then;
  /// A label (an object with a Text) that says the reset is done, and its words.
  ObjectRef doneLabel;
  std::string doneText = "Progress reset";

  void Ask();
  void Yes();
  void No();
};

}  // namespace fl::game
