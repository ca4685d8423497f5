#pragma once
// The snowball slide of a stage: a spawner inside a stage layout that sends a
// snowball rolling across the course at a fixed interval. Which kind it
// launches comes from its own object's name ("stage014": the small, hitting
// balls; "stage013": the big, swallowing one); the cycle sets the interval
// and the ranges of speed, tilt and size. A spawner of any other name
// launches nothing.
//
// Contract:
//  - Every slide shares one control value, the world's SlideControl, which
//    the run controller owns; without it a slide launches nothing.
//  - Activation (the layout waking for its stage) picks the kind, reads the
//    cycle's ranges and requests a start: control 1.
//  - The run controller writes the control: 1 re-arms the slide when a
//    stopped run goes on, 2 stops it. The update answers each request with
//    10. A start waits until the run is Running; the first ball comes one
//    full interval after the launcher starts.
//  - No ball is launched while the skier rides inside a snowball; the timer
//    goes on, so the next one comes at the first tick after it is out.
//  - Balls come from the pool; with none free the launch is skipped (its
//    random draws are still spent).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SnowStage : public Behaviour {
 public:
  static void reflect(TypeBuilder<SnowStage>& t);

  // The values of the shared SlideControl.
  /// Start requested (activation, or the run controller re-arming the slide).
  static constexpr int kStart = 1;
  /// Stop requested (the run controller freezing the run).
  static constexpr int kStop = 2;
  /// The last request was handled.
  static constexpr int kHandled = 10;

  void onEnable() override;
  void update() override;

  /// Loads the ranges of the current cycle; a cycle outside 1..10 keeps them.
  void SetStage();

  /// What a launch draws from, with the kind's additions applied.
  struct Ranges {
    float interval = 0;
    float speedmin = 0, speedmax = 0;
    float tiltmin = 0, tiltmax = 0;
    float sizemin = 0, sizemax = 0;
  };
  Ranges ranges() const;
  /// The pool tag of the kind launched; empty for an unnamed spawner.
  const std::string& kind() const { return st; }

 private:
  Routine launchBalls();
  void setBallRanges(float smin, float smax, float rmin, float rmax, float scmin, float scmax);

  Vec3 setpoint{};
  float maketime = 0;
  float bspeedmin = 0, bspeedmax = 0;
  float brotatemin = 0, brotatemax = 0;
  float bscalemin = 0, bscalemax = 0;
  std::string st;
  float scadd = 0;
  float timeadd = 0;
  float rotateadd = 0;
  float speedadd = 0;
};

}  // namespace fl::game
