#pragma once
// The one seedable random source of the game. Distributions are written out
// here rather than taken from <random>, whose distributions differ between
// standard libraries, so a seed gives the same game everywhere.
#include <cstdint>
#include <limits>
#include <random>

namespace fl {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  std::uint64_t seed() const { return seed_; }

  /// Uniform in [lo, hi], both ends included: the generator's 0 maps onto lo
  /// and its maximum onto hi.
  float range(float lo, float hi) { return fromBits(engine_(), lo, hi); }
  static float fromBits(std::uint64_t bits, float lo, float hi) {
    const double u = double(bits >> 11) / double((std::uint64_t(1) << 53) - 1);
    return float(lo + (double(hi) - lo) * u);
  }
  /// Uniform in [lo, hi): the upper end is excluded; lo when hi <= lo.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / span * span;
    std::uint64_t v;
    do v = engine_();
    while (v >= limit);
    return int(std::int64_t(lo) + std::int64_t(v % span));
  }
  /// Uniform in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;  // 64 bits, so every --seed gives its own game
  std::uint64_t seed_ = 1;
};

}  // namespace fl
