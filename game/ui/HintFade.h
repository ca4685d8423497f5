#pragma once
// A hint on screen (a Text on the same object) that goes away once the
// player has shown they know it: after `taps` taps while riding, or `seconds`
// of riding, it fades out over `fadeSeconds` and stays faded for the rest of
// the attempt, even when the run controller switches its object off and on
// again. Rearm() (the buttons that start a new attempt) brings it back.
//
// It fades by its text's alpha, never by its active flag, which stays the
// run controller's to set. Riding is RunState::Running; times are game time, so a
// pause holds the fade where it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class HintFade : public Behaviour {
 public:
  static void reflect(TypeBuilder<HintFade>& t);

  int taps = 3;
  float seconds = 5;
  float fadeSeconds = 0.6f;

  void awake() override;
  void update() override;

  /// A tap on the slope (the tap area's button).
  void Tapped();
  /// Shows the hint again, as at the start of an attempt.
  void Rearm();

  /// 1 while shown, 0 once faded.
  float visibility() const { return 1 - faded_; }

 private:
  void applyAlpha();
  bool runRunning() const;

  // The text's colours as content set them.
  Color color_{1, 1, 1, 1};
  Color outline_{0, 0, 0, 0};
  int tapped_ = 0;
  float ridden_ = 0;
  bool fading_ = false;
  float faded_ = 0;  // 0 shown .. 1 gone
};

}  // namespace fl::game
