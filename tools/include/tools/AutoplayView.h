#pragma once
// What the autoplay player sees of a frame: the things on the slope in or
// just above the view (kind, box, and how fast they moved since it last
// looked), the skier, and the HUD. Filled from the screen's objects by
// AutoplayEyes, or by hand in tests; nothing in it is game state a player
// couldn't read off the screen.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fl::app {

/// An axis-aligned box in world units.
struct SeenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const SeenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  SeenBox moved(Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
  SeenBox grown(float m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
};

enum class SeenKind { Tree, Rock, Gift, Heart, Zombie, SmallBall, BigBall, Sleigh };

struct SeenThing {
  SeenKind kind = SeenKind::Tree;
  SeenBox box;      ///< where it is now
  Vec2 velocity{};  ///< units per second, from the last two looks; 0 when standing
  int id = 0;       ///< the same thing keeps its id from look to look
  int facing = 0;   ///< the way a zombie's drawn body faces: -1 towards -x, +1 towards +x, 0 unseen
};

struct SeenView {
  bool riding = false;      ///< the skier is on the slope and the run moves
  Vec2 skier{};             ///< the skier's position
  SeenBox body;             ///< its drawn extent around that position; empty: the usual size
  int heading = -1;         ///< -1 riding towards -x, +1 towards +x
  float time = 0;           ///< seconds of game time
  bool held = false;        ///< the tap-to-escape hand is up (a grab or a snowball)
  float energy = 0;         ///< the HUD's bar, 0..1
  int gifts = 0, goal = 0;  ///< the HUD's "gifts/goal"
  bool goalMet = false;     ///< the HUD's count says "OK!": the sleigh is on its way
  std::vector<SeenThing> things;
};

}  // namespace fl::app
