#pragma once
// The splash that opens the app: the maker's logo, on the very first launch a
// one-time warning, then the intro (until it has been seen) or the game.
//
// Steps, one a frame, by `open`:
//   1 logo     for up to `logoSeconds` of game time; Touch() cuts it short
//   2 warning  shown (logo and its button off, text on) until Touch(), only
//              while the stored "warning" is 0; otherwise straight on
//   3 leave    TreeGo(): stores "warning" = 1 and loads "opening" or "game"
// Touch() adds one to the step. However many taps a frame brings, the step
// moves on by at most one a frame, so a double tap on the logo never skips
// the warning; a step past 3 counts as 3.
//
// The stored "opencheck" and "warning" are read once, at the start.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SplashScreen : public Behaviour {
 public:
  static void reflect(TypeBuilder<SplashScreen>& t);

  /// The logo.
  ObjectRef logo;
  /// The warning text.
  ObjectRef warning;
  /// The button shown with the logo.
  ObjectRef logoButton;
  /// How long the logo shows without a tap.
  float logoSeconds = 7;

  void start() override;
  void update() override;

  /// Moves the splash on by one step (the splash's buttons).
  void Touch();
  /// Stores the warning as passed and opens the intro or the game.
  void TreeGo();

  int step() const { return open; }
  float logoTime() const { return count; }

 private:
  int open = 0;
  float count = 0;
  int opencheck = 0;
  int warningText = 0;
  // The step the last update saw; taps move on from it by one at most.
  int seen_ = 0;
};

}  // namespace fl::game
