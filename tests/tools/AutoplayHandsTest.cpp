// The autoplay's human hands on hand-made looks: a person acts on what they
// saw a reaction time ago, taps no faster than a thumb can, and misjudges
// distances only a little. The perfect hands beside them show what each
// limit takes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/CaseName.h"
#include "tools/AutoplayHands.h"
#include "tools/AutoplayPlayer.h"

namespace fl::app {
namespace {

constexpr float kDt = 1.0f / 60;

SeenBox boxAt(float x, float y, float hw, float hh) {
  return {x - hw, y - hh, x + hw, y + hh};
}

// The skier riding towards -x from x 4, as the screen shows it at `t`; from
// `appearsAt` on a tree stands at `tree`, in its lane.
SeenView rideToward(float t, float appearsAt, Vec2 tree = {-3.0f, -1.9f}) {
  SeenView v;
  v.riding = true;
  v.time = t;
  v.heading = -1;
  v.skier = {4 - 7.73f * t, -2.07f * t};
  v.energy = 1;
  v.goal = 3;
  if (t >= appearsAt)
    v.things.push_back({SeenKind::Tree, boxAt(tree.x, tree.y, 0.5f, 0.7f), {}, 7});
  return v;
}

// The first tap the hands give, riding towards a tree that comes into
// view at `appearsAt`; -1 when none comes within a second.
float firstTapAfter(Hands kind, std::uint64_t seed, float appearsAt, Vec2 tree) {
  AutoplayHands hands(kind, seed);
  AutoplayPlayer player;
  for (int f = 0; f * kDt < appearsAt + 1; ++f) {
    const SeenView now = rideToward(float(f) * kDt, appearsAt, tree);
    if (hands.tap(player.decide(hands.perceive(now)).tap, now.time)) return now.time;
  }
  return -1;
}

TEST(AutoplayHands, TheyReactToWhatAppearsNoSoonerThanAPersonCan) {
  const HumanLimits lim;
  // A tree that appears just ahead: the perfect hands turn in its first
  // frame; a person is too late to, and taps (if at all) only once they saw it.
  constexpr float kAppears = 0.5f;
  constexpr Vec2 kNear{-1.0f, -2.6f}, kFar{-3.0f, -1.9f};
  EXPECT_NEAR(firstTapAfter(Hands::Perfect, 1, kAppears, kNear), kAppears, kDt / 2);
  // One further off, seen earlier: there is time to react, and they do.
  float soonest = 1e9f, latest = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const float near = firstTapAfter(Hands::Human, seed, kAppears, kNear);
    if (near >= 0) {
      EXPECT_GE(near - kAppears, lim.reactionMin - 1e-4f) << "seed " << seed;
    }
    const float far = firstTapAfter(Hands::Human, seed, 0.2f, kFar);
    ASSERT_GT(far, 0) << "seed " << seed << ": never turned";
    soonest = std::min(soonest, far - 0.2f);
    latest = std::max(latest, far - 0.2f);
  }
  EXPECT_GE(soonest, lim.reactionMin - 1e-4f);
  // The lag is drawn afresh, not one fixed time.
  EXPECT_GT(latest - soonest, 0.05f);
}

struct PaceCase {
  const char* what;
  bool held;    // the tap-to-escape hand is up: the taps shake off a grab
  float least;  // taps a second the hands must still give
};
void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.what;
}

class HumanPace : public ::testing::TestWithParam<PaceCase> {};

// A player that would tap in every frame gets no more than a thumb's taps.
TEST_P(HumanPace, NoMoreTapsASecondThanAThumbGives) {
  const PaceCase& c = GetParam();
  const HumanLimits lim;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    AutoplayHands hands(Hands::Human, seed);
    std::vector<float> taps;
    for (int f = 0; f < 10 * 60; ++f) {
      SeenView v;
      v.riding = true;
      v.held = c.held;
      v.time = float(f) * kDt;
      hands.perceive(v);
      if (hands.tap(true, v.time)) taps.push_back(v.time);
    }
    for (std::size_t i = 1; i < taps.size(); ++i)
      EXPECT_GE(taps[i] - taps[i - 1], lim.tapGap - 1e-4f) << "seed " << seed << " tap " << i;
    // Over the ten seconds, a person's pace: not above six a second, not
    // far below what the case asks for.
    EXPECT_LE(taps.size(), 61u) << "seed " << seed;
    EXPECT_GE(float(taps.size()), 10 * c.least) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HumanPace,
                         ::testing::Values(PaceCase{"riding", false, 5.5f},
                                           PaceCase{"held", true, 4.7f}),
                         fl::test::NameFromWhat{});

TEST(AutoplayHands, PerfectHandsGiveEveryTapAskedFor) {
  AutoplayHands hands;
  int taps = 0;
  for (int f = 0; f < 60; ++f) taps += hands.tap(true, float(f) * kDt);
  EXPECT_EQ(taps, 60);
}

// What a person judges is an old look carried forward by their own taps:
// the skier where it rode to, the things a few percent off at most.
TEST(AutoplayHands, TheyJudgeAnOldLookCarriedForwardByTheirOwnTaps) {
  const HumanLimits lim;
  const Vec2 giftAt{3, -8};
  float mostOff = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    AutoplayHands hands(Hands::Human, seed);
    float x = 0, heading = 1;
    bool tapped = false;
    SeenView judged;
    for (int f = 0; f <= 90; ++f) {
      const float t = float(f) * kDt;
      SeenView v;
      v.riding = true;
      v.time = t;
      v.heading = int(heading);
      v.skier = {x, -2.07f * t};
      v.things.push_back({SeenKind::Gift, boxAt(giftAt.x, giftAt.y, 0.2f, 0.2f), {}, 3});
      judged = hands.perceive(v);
      // One tap at 0.9 s: the skier turns in the next frame.
      const bool tap = hands.tap(!tapped && t >= 0.9f, t);
      tapped = tapped || tap;
      if (tap) heading = -heading;
      x += heading * 7.73f * kDt;
    }
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(judged.riding) << "seed " << seed;
    EXPECT_NEAR(judged.time, 1.5f, 1e-4f);
    EXPECT_EQ(judged.heading, -1) << "the tap it made turned the skier back";
    // Where the skier is now, within a frame's ride.
    EXPECT_NEAR(judged.skier.x, x - heading * 7.73f * kDt, 0.15f) << "seed " << seed;
    EXPECT_NEAR(judged.skier.y, -2.07f * 1.5f, 0.01f) << "seed " << seed;
    ASSERT_EQ(judged.things.size(), 1u);
    const SeenThing& g = judged.things[0];
    const Vec2 off{g.box.cx() - giftAt.x, g.box.cy() - giftAt.y};
    const float dist = std::hypot(giftAt.x - judged.skier.x, giftAt.y - judged.skier.y);
    EXPECT_LE(std::hypot(off.x, off.y), lim.misjudge * dist * 1.42f + 1e-3f) << "seed " << seed;
    mostOff = std::max(mostOff, std::hypot(off.x, off.y));
  }
  EXPECT_GT(mostOff, 0.05f) << "distances are misjudged at all";
}

TEST(AutoplayHands, TheySeeNothingBeforeAReactionTimeHasPassed) {
  AutoplayHands hands(Hands::Human, 7);
  SeenView v = rideToward(0, 0);
  const SeenView judged = hands.perceive(v);
  EXPECT_FALSE(judged.riding);
  EXPECT_TRUE(judged.things.empty());
}

TEST(AutoplayHands, NamesPickTheHands) {
  Hands h = Hands::Human;
  EXPECT_TRUE(handsFromName("perfect", h));
  EXPECT_EQ(h, Hands::Perfect);
  EXPECT_TRUE(handsFromName("human", h));
  EXPECT_EQ(h, Hands::Human);
  EXPECT_FALSE(handsFromName("Human", h));
  EXPECT_FALSE(handsFromName("", h));
}

}  // namespace
}  // namespace fl::app
