#pragma once
// Frame time. The real frame time is capped (a stall never teleports the game)
// and then scaled by timeScale; at a scale of 0 every motion and every wait in
// seconds freezes. A capped frame longer than kMaxSubFrame of scaled time is
// run as several equal frames, so these fields describe one of those.
#include <cstdint>

namespace fl {

struct Time {
  static constexpr float kMaxFrame = 1.0f / 3.0f;
  /// The longest frame run as one, in scaled seconds.
  static constexpr float kMaxSubFrame = 1.0f / 60.0f;

  float timeScale = 1.0f;
  float deltaTime = 0.0f;          ///< scaled, capped frame time of this frame
  float unscaledDeltaTime = 0.0f;  ///< capped, unscaled
  double time = 0.0;               ///< scaled game time, this frame included
  double unscaledTime = 0.0;
  std::uint64_t frameCount = 0;  ///< frames begun so far; the first frame is 1
};

}  // namespace fl
