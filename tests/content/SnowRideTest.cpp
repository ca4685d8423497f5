// Headless rides of the real snowball stages: the first big-snowball stage
// (17) swallows the skier, twenty taps break it out and it rides on; the
// first small-ball stage (9) knocks it and never traps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/HeadlessRide.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::Ride;

// The game at stage-in-cycle `stageadd` of `cycle`, its tutorial panel
// closed at 2.5 s, then `taps`; a snapshot every frame.
Ride ride(int cycle, int stageadd, const char* panel, const std::vector<double>& taps,
          double seconds) {
  std::ostringstream in;
  in << "2.5 press " << panel << "\n";
  for (double t : taps) in << t << " tap\n";
  return test::ride(
      {"gamecycle=" + std::to_string(cycle) + "\nstageadd=" + std::to_string(stageadd) + "\n",
       in.str(), seconds, 3});
}

TEST(SnowRide, OnStage17ABigSnowballSwallowsTheSkierAndTwentyTapsBreakItOut) {
  // Untouched, the skier rides into one of the big balls.
  const Ride plain = ride(2, 7, "paneltuto03", {}, 20);
  ASSERT_EQ(plain.code, 0) << plain.err;
  const auto trapped = plain.events("trapped");
  ASSERT_FALSE(trapped.empty()) << "no swallow in the first 20 s";
  const double swallowed = trapped[0]["time"].get<double>();
  const std::int64_t swallowFrame = trapped[0]["frame"].get<std::int64_t>();
  const json before = plain.at(swallowFrame - 1);
  ASSERT_FALSE(before.is_null());
  EXPECT_GE(before["snowballs"]["sball"].get<int>(), 1);
  EXPECT_EQ(before["snowballs"]["smball"], 0);
  EXPECT_FALSE(before["insnowball"].get<bool>());
  // Inside, it rides down with the ball.
  const json inside = plain.at(swallowFrame + 30);
  EXPECT_TRUE(inside["insnowball"].get<bool>());
  EXPECT_LT(inside["ch"]["y"].get<double>(), before["ch"]["y"].get<double>() - 1);

  // The same ride, tapping twenty times once it is inside: at this pace it
  // breaks out on open snow (sooner, it would land on a rock and bounce).
  std::vector<double> taps;
  for (int i = 0; i < 20; ++i) taps.push_back(swallowed + 0.3 + 0.15 * i);
  const Ride r = ride(2, 7, "paneltuto03", taps, swallowed + 5);
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.events("trapped").empty());
  EXPECT_EQ(r.events("trapped")[0]["frame"], swallowFrame) << "the same ride until the taps";
  const auto out = r.events("breakout");
  ASSERT_EQ(out.size(), 1u);
  const std::int64_t outFrame = out[0]["frame"].get<std::int64_t>();
  EXPECT_NEAR(out[0]["time"].get<double>(), taps.back(), 0.02) << "on the twentieth tap";

  const json last = r.at(outFrame - 1), freed = r.at(outFrame + 1), later = r.at(outFrame + 60);
  ASSERT_FALSE(last.is_null() || freed.is_null() || later.is_null());
  EXPECT_TRUE(last["insnowball"].get<bool>());
  EXPECT_EQ(last["touchfast"], 1);
  EXPECT_FALSE(freed["insnowball"].get<bool>());
  EXPECT_EQ(freed["touchfast"], 20);
  // The ball it rode in burst around it, in a burst of snow.
  EXPECT_EQ(freed["snowballs"]["sball"].get<int>(), last["snowballs"]["sball"].get<int>() - 1);
  int bursts = 0;
  for (const auto& s : r.events("spawn"))
    bursts += s["tag"] == "snowburst" && s["frame"].get<std::int64_t>() >= outFrame;
  EXPECT_GE(bursts, 1);
  // It rides on in the heading it had, at its own speed, and its energy no
  // longer drains.
  for (const auto& h : r.events("hit")) {
    const std::int64_t f = h["frame"].get<std::int64_t>();
    ASSERT_FALSE(f >= outFrame && f <= outFrame + 60) << "a knock would turn it";
  }
  EXPECT_EQ(freed["ch"]["monvec"], before["ch"]["monvec"]);
  EXPECT_EQ(freed["ch"]["sp"], 8);
  EXPECT_LT(later["ch"]["y"].get<double>(), freed["ch"]["y"].get<double>() - 1);
  EXPECT_FALSE(later["insnowball"].get<bool>()) << "not swallowed again by the ball it left";
  EXPECT_NEAR(later["energy"].get<double>(), freed["energy"].get<double>(), 1e-6);
  EXPECT_LT(freed["energy"].get<double>(), before["energy"].get<double>());
}

TEST(SnowRide, OnStage9TheSmallBallsKnockTheSkierAndNeverTrapIt) {
  const Ride r = ride(1, 9, "paneltuto02A", {}, 30);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.events("trapped").empty());
  int most = 0;
  for (const auto& s : r.snapshots()) {
    EXPECT_EQ(s["snowballs"]["sball"], 0);
    most = std::max(most, s["snowballs"]["smball"].get<int>());
  }
  EXPECT_GE(most, 1);
  int knocks = 0;
  for (const auto& h : r.events("hit")) {
    if (h["by"] != "snowballs") continue;
    ++knocks;
    const json before = r.at(h["frame"].get<std::int64_t>() - 1);
    const double had = before["energy"].get<double>();
    EXPECT_NEAR(had - h["energy"].get<double>(), std::min(had, 0.03), 1e-6);
  }
  EXPECT_GE(knocks, 1);
}

}  // namespace
}  // namespace fl
