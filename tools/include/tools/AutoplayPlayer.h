#pragma once
// The autoplay player's judgement: given what it sees, tap now or not.
//
// It plans the way a good player reads the slope: every frame it looks at
// the next few seconds of descent, lays the skier's possible lines over the
// visible things (each reversal a choice, the edges turning it by
// themselves), moving things carried along at the speed it saw them move,
// and takes the first step of the best line: gifts while the goal is open,
// then the sleigh's middle; trees and rocks are walls; a zombie's path is a
// wall only while the skier rides the way it runs, since it can grab no
// other; small snowballs are kept clear of where it can; a big snowball is
// a wall that moves.
// While held (the hand is up) it taps as fast as a quick thumb does.
#include <map>

#include "tools/AutoplayView.h"

namespace fl::app {

struct PlayerRide {
  float vx = 7.73f;                            ///< sideways speed, units per second
  float vy = 2.07f;                            ///< downwards speed
  float band = 7.9f;                           ///< |x| at which the skier turns by itself
  SeenBox body{-0.75f, -1.07f, 0.75f, 0.87f};  ///< the skier's box around its position
};

struct PlayerChoice {
  bool tap = false;
  float value = 0;  ///< what the best line is worth (tests read it)
};

class AutoplayPlayer {
 public:
  explicit AutoplayPlayer(PlayerRide ride = {}) : ride_(ride) {}

  /// One look, one decision. Keeps the time of its last tap.
  PlayerChoice decide(const SeenView& v);

  /// Seconds between taps, at the least: a thumb's pace.
  static constexpr float kTapGap = 0.1f;
  /// How far ahead it plans, seconds of descent.
  static constexpr float kHorizon = 8;

 private:
  /// Where a rolling ball's middle turns back, by what the player has seen
  /// balls of its kind do so far.
  float ballTurn(const SeenThing& b) const;
  /// Watches the balls in view turn at the edges and remembers how far short
  /// of the track's edge they turned, for their size.
  void watchBallTurns(const SeenView& v);

  PlayerRide ride_;
  float lastTap_ = -1e9f;
  struct BallSeen {
    float cx, vx;
  };
  std::map<int, BallSeen> balls_;
  // For a small and a big ball: how far short of the track's edge a turn
  // came, in the ball's drawn radius (a rim that meets the edge is 1);
  // negative until one is seen.
  float smallTurnGap_ = -1, bigTurnGap_ = -1;
};

}  // namespace fl::app
