#pragma once
// The motion both zombie kinds share: a step along the own left axis with the
// bounce between the playfield's side edges, and the heading flip.
#include <cmath>

#include <string_view>

#include "engine/core/SceneObject.h"

namespace fl::game::zombie {

/// The end of a zombie: lets go of the character when it is holding it
/// (its animator is in `eatingState` and it hangs under the character), bursts
/// the pooled explosion effect green at `point`, and goes back to the pool.
void destroySelf(SceneObject& zombie, std::string_view eatingState, const ObjectRef& point);

/// Flips the Y rotation between 0 and 180 keeping Z (any other Y is left
/// alone) and toggles a heading of 0 or 1.
inline void switchHeading(SceneObject& o, int& monvec) {
  const Vec3 e = o.euler();
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
  if (monvec == 1)
    monvec = 0;
  else if (monvec == 0)
    monvec = 1;
}

/// One frame of running: moves `distance` along the own left axis, then puts
/// the zombie back on the edge it crossed and calls `turn`. The right edge is
/// tested with the heading the left-edge test may just have changed.
template <class Turn>
void runStep(SceneObject& o, const int& monvec, float distance, float setpox, float bound,
             Turn&& turn) {
  o.translate({-distance, 0, 0});
  Vec3 p = o.position();
  if (monvec == 1 && p.x - setpox < -bound) {
    o.setPosition({setpox - bound, p.y, p.z});
    turn();
  }
  p = o.position();
  if (monvec == 0 && bound < p.x + setpox) {
    o.setPosition({bound - setpox, p.y, p.z});
    turn();
  }
}

/// |x of the root - x of the marker|, world.
inline float edgeMargin(const SceneObject& root, const SceneObject* marker, float fallback) {
  return marker ? std::fabs(root.position().x - marker->position().x) : fallback;
}

}  // namespace fl::game::zombie
