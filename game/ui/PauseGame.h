#pragma once
// Pausing the game scene: the HUD's pause button, the window losing the
// player (the input event focus-lost), and an open quit panel all stop game
// time (time scale 0) and show the pause panel. Resume() hides the panel and
// counts 3-2-1 on real time, then gives the time scale back. Nothing else is
// touched: the run state, the routines' waits and every position stay as they
// were, so a run with a pause in it goes on exactly as it would have without.
// Since every way in is input (a tap, a focus-lost event), a recorded session
// replays its pauses too.
//
// Leaving the scene while paused (a panel's button loads another) gives the
// time scale back first, so the next scene never starts frozen.
//
// Trace: {"event": "pause", "op": "pause" | "resume" | "play"}.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class PauseGame : public Behaviour {
 public:
  static void reflect(TypeBuilder<PauseGame>& t);

  enum class Phase { Playing, Paused, Resuming };

  /// The pause panel.
  ObjectRef panel;
  /// The HUD's pause button, hidden while paused.
  ObjectRef button;
  /// The resume count: an object with a Text, shown while counting.
  ObjectRef count;
  /// While this panel (the quit panel) is open the game stays paused.
  ObjectRef quitPanel;
  /// The resume count starts from this many seconds.
  int resumeSeconds = 3;

  void update() override;
  void onDisable() override;

  /// Freezes game time and shows the panel; also stops a resume count.
  void Pause();
  /// Hides the panel and starts the resume count.
  void Resume();

  Phase phase() const { return phase_; }

 private:
  void showCount(int n);
  void trace(const char* op);
  void giveTimeBack();

  Phase phase_ = Phase::Playing;
  float kept_ = 1;  // the time scale the pause took away
  float left_ = 0;  // real seconds of the resume count still to go
  int shown_ = -1;  // the number the count shows
};

}  // namespace fl::game
