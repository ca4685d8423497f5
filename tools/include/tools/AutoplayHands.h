#pragma once
// The autoplay player's hands: what stands between its eyes and its
// judgement, and between its judgement and the screen.
//
// The perfect hands (the default) pass every look on at once and every tap
// the player asks for. Human hands are a person's: the player judges a look
// only a reaction time after it was on the screen (drawn afresh for every
// decision from a person's spread), carrying its own skier forward by the
// taps it has made since, as a person does who knows which way they sent it;
// it misjudges distances by a few percent; it taps no faster than a thumb
// can, and shakes off a grab or a ball at a person's tapping rate. What it
// sees is the same screen; it knows nothing more, only later and less
// exactly.
//
// Either hands press a panel's button only by tapping where it is drawn,
// through the same hit test a finger meets, once it is drawn at its size and
// has been read.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "tools/AutoplayView.h"

namespace fl {
class Engine;
}

namespace fl::app {

enum class Hands { Perfect, Human };

/// "perfect" or "human"; false for any other name.
bool handsFromName(const std::string& name, Hands& out);

/// A person's limits. The defaults are the human hands'.
struct HumanLimits {
  float reactionMin = 0.20f, reactionMax = 0.35f;  ///< seconds from a look to acting on it
  float tapGap = 1.0f / 6;                         ///< seconds between taps, at the least
  /// Seconds between the taps that shake off a grab or a ball: a person
  /// mashing the screen, 5 to 6 taps a second.
  float mashGapMin = 1.0f / 6, mashGapMax = 0.2f;
  float misjudge = 0.04f;                     ///< distances are seen up to this share long or short
  float vx = 7.73f, vy = 2.07f, band = 7.9f;  ///< the skier's ride, to carry it forward
};

class AutoplayHands {
 public:
  explicit AutoplayHands(Hands kind = Hands::Perfect, std::uint64_t seed = 1,
                         HumanLimits limits = {});

  Hands kind() const { return kind_; }

  /// This frame's look in; the look the player judges out. Human hands give
  /// an older look carried forward to `now.time`, or one that is not riding
  /// while nothing is old enough yet.
  SeenView perceive(const SeenView& now);

  /// The player asked for a tap (or not) at `time`; true when a tap goes in
  /// this frame. Human hands keep a tap asked for too soon after the last
  /// and give it as soon as the thumb allows.
  bool tap(bool wanted, float time);

  /// Seconds a panel's button must have been in plain view before it is
  /// pressed: reading it, and for human hands reacting.
  double readTime();

  /// Taps the button `button` inside the panel `panel` (any active button
  /// under it when `button` is empty) where it is drawn, if it is drawn at
  /// its size and the hit test there gives it; false when it can't be seen
  /// or tapped yet.
  static bool buttonInView(Engine& e, const std::string& panel, const std::string& button,
                           Vec2& canvasPoint);

  /// Forgets the looks and taps of the last attempt.
  void forget();

 private:
  void newDecision();
  SeenView carriedForward(const SeenView& old, float now) const;

  Hands kind_;
  HumanLimits lim_;
  std::mt19937_64 rng_;
  std::deque<SeenView> looks_;
  std::deque<float> taps_;  // when taps went in, for carrying the skier forward
  float reaction_ = 0.25f, scaleX_ = 1, scaleY_ = 1;
  float lastTap_ = -1e9f, gap_ = 0;
  bool pending_ = false;
  bool held_ = false;  // the look it judges shows the hand up
};

}  // namespace fl::app
