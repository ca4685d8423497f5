#pragma once
// Hooks for the ends of the panels' animations: each hands the run back to
// the run controller by writing a run state, which it acts on in its next
// update. Bound in content to animation events; nothing in code calls them.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class PanelAnimationEnds : public Behaviour {
 public:
  static void reflect(TypeBuilder<PanelAnimationEnds>& t);

  /// The continue panel has shown: count down to game over
  /// (RunState::ContinueLapsed).
  void continuePanelShown();
  /// The game-over panel has shown: record the result (RunState::RecordResult).
  void gameOverPanelShown();
  /// The clear panel has shown: record the result (RunState::RecordResult).
  void clearPanelShown();
  /// Switches its own object off.
  void SelfDestroy();

 private:
  void writeState(int value);
};

}  // namespace fl::game
