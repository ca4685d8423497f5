#pragma once
// Hooks of the intro ("opening") and closing ("ending") sequences, called by
// their animations' events: show a picture, hide the object the sequence
// plays on, and hand over to the game. Nothing calls them from code.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class OpeningSequence : public Behaviour {
 public:
  static void reflect(TypeBuilder<OpeningSequence>& t);

  /// The picture OnCut shows.
  ObjectRef cut;

  /// Activates `cut`.
  void OnCut();
  /// Deactivates its own object.
  void OffCut();
  /// OnCut, then OffCut.
  void OnOffCut();
  /// The intro is over: stores "opencheck" = 1 and loads "game".
  void Game();
  /// The closing sequence is over: the next game plays stage 100 (stored
  /// cycle 10, stage 10 of it), whatever was stored before; loads "game".
  void End();
};

}  // namespace fl::game
