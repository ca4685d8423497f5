#pragma once
// The HUD's gift counter as the run sees it: where the copies of picked-up
// gifts fly to, and how many have got there in this attempt. The counter's
// anchor (giftposition) owns it and makes it the world's service<GiftCounter>()
// for as long as its scene is loaded; without one, gifts have nowhere to fly
// and nothing is counted.
#include "engine/core/Math.h"

namespace fl::game {

struct GiftCounter {
  /// The counter's place in the frame of the flying copies' parent.
  Vec3 place{};
  /// Gifts that have reached the counter in this attempt (arrivals, not
  /// pick-ups: a gift counts when its flight ends). Each set-up starts it
  /// again from 0.
  int arrived = 0;
};

}  // namespace fl::game
