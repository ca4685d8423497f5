#pragma once
// The look of a course object is drawn afresh at each activation, and never
// the one it showed the time before, so a retried stage looks different.
#include "engine/core/Random.h"

namespace fl::game {

/// Draws a variant from 1..count into `box`, redrawing while it equals
/// `box2` (the previous draw, 0 for a new object), then remembers it in
/// `box2`. With count 1 the only variant is taken even if it repeats.
inline int drawVariant(Random& rnd, int count, int& box, int& box2) {
  do box = rnd.range(1, count + 1);
  while (box == box2 && count > 1);
  box2 = box;
  return box;
}

}  // namespace fl::game
