#pragma once
// A rolling snowball: a pooled copy of "sball" (the big, swallowing kind) or
// "smball" (the small, hitting kind). It rolls along its own left axis, down
// the slope at its tilt, bounces between the playfield's side edges and
// spins its picture.
//
// Contract:
//  - Whoever launches it (the slide, a heart) places, tilts and sizes an
//    inactive copy, may set `speed`, and activates it; a copy keeps the speed
//    and size it last had (the template's on its first life).
//  - Activation heads it towards -x, starts "MonsterMove" (its first step
//    runs at once), measures the edge margin and restarts the trail.
//  - The playfield bound is the run's spawnAnchor, read once per copy in its
//    first start step, so the very first activation still moves against a
//    bound and margin of 0.
//  - returnToPool goes back to the pool (the ball's "land" contact calls it);
//    Stop freezes the ball where it is (the run controller's stop).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SnowballRoll : public Behaviour {
 public:
  static void reflect(TypeBuilder<SnowballRoll>& t);

  /// Spin of the picture, degrees per second.
  static constexpr float kSpin = 500;

  ObjectRef marginMarker;  ///< at the ball's side edge: its x distance is the half-width
  ObjectRef ball;          ///< spins; carries the picture, the collider and `ball`
  ObjectRef trail;         ///< the trail's object, switched off and on to restart it
  int headingLeft = 0;     ///< 1 while heading towards -x, 0 towards +x
  float speed = 0;         ///< speed, world units per second

  void onEnable() override;
  void start() override;

  /// Trail off, and the ball back to the pool.
  void returnToPool();
  /// Every routine ends: the ball freezes where it is.
  void Stop();

  float edgeMargin() const { return margin; }
  Vec3 bound() const { return limit; }
  int spinSign() const { return rovec; }
  float spinTime() const { return ballroz; }

 private:
  void measureMargin();
  Routine Descend();
  /// One frame of rolling; a crossed edge puts it back onto the edge and
  /// turns it, and the right edge is tested with the heading the left one
  /// may just have changed.
  void MoveDown();
  void reverse();
  void BallRotate();

  int rovec = 0;
  Vec3 limit{};
  float margin = 0;
  float ballroz = 0;
};

}  // namespace fl::game
