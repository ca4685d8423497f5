#pragma once
// Pausing the game scene: the HUD's pause button and the window losing the
// player (the input event focus-lost) stop game time (time scale 0) and show
// the pause panel. Resume() hides the panel; over a moving ride it counts
// 3-2-1 on real time before giving the time scale back, and anywhere else
// (a countdown of the run's own, a panel) it gives it back at once, so the
// player never sees two counts, and a frozen count resumes where it stood.
// Nothing else is touched: the run state, the routines' waits and every
// position stay as they were, so a run with a pause in it goes on exactly as
// it would have without. Since every way in is input (a tap, a focus-lost
// event), a recorded session replays its pauses too.
//
// The quit panel stops game time too while it is up. Over a ride in play
// (moving, or counting down to moving) that is a pause, so that "No" leaves
// the player on the pause panel instead of dropping them back into the ride;
// over anything else (a finished game, the continue offer, a tutorial) it
// only holds time still beneath it (Engine::holdTime) and lets go when it
// closes. The window losing the player pauses only a ride in play or a
// count that would run out meanwhile.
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
  /// While this panel (the quit panel) is open game time stands still.
  ObjectRef quitPanel;
  /// The run's countdown (an object with CountStart): while it counts to
  /// the ride's start or its resume, the ride is in play.
  ObjectRef runCount;
  /// The resume count starts from this many seconds.
  int resumeSeconds = 3;

  void update() override;
  void onDisable() override;

  /// Freezes game time and shows the panel; also stops a resume count.
  void Pause();
  /// Hides the panel and starts the resume count.
  void Resume();

  Phase phase() const { return phase_; }
  /// The skier rides: only then does a resume count in.
  bool rideMoving() const;
  /// The ride moves, or the run's countdown is about to set it moving.
  bool rideInPlay() const;

 private:
  void showCount(int n);
  void trace(const char* op);
  void giveTimeBack();
  void followQuitPanel();
  void releaseHold();

  Phase phase_ = Phase::Playing;
  float kept_ = 1;        // the time scale the pause took away
  float left_ = 0;        // real seconds of the resume count still to go
  int shown_ = -1;        // the number the count shows
  bool holding_ = false;  // holding time still under the quit panel
};

}  // namespace fl::game
