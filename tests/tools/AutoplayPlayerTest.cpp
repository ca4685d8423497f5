// The autoplay player's judgement on small slopes: a few things laid out
// by hand, the skier ridden frame by frame as the game moves it (sideways
// and down, turned by a tap or an edge), and what the line it chose met.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tools/AutoplayPlayer.h"

namespace fl::app {
namespace {

SeenBox boxAt(float x, float y, float hw, float hh) {
  return {x - hw, y - hh, x + hw, y + hh};
}

SeenThing tree(float x, float y) {
  return {SeenKind::Tree, boxAt(x, y, 0.5f, 1.0f), {}, 0};
}
SeenThing gift(float x, float y) {
  return {SeenKind::Gift, boxAt(x, y, 0.5f, 0.4f), {}, 0};
}
SeenThing heart(float x, float y) {
  return {SeenKind::Heart, boxAt(x, y, 0.45f, 0.45f), {}, 0};
}
SeenThing sleigh(float x, float y) {
  return {SeenKind::Sleigh, boxAt(x, y, 1.35f, 0.9f), {}, 0};
}
SeenThing zombie(float x, float y, Vec2 v) {
  return {SeenKind::Zombie, boxAt(x, y, 0.8f, 0.9f), v, 0, v.x > 0 ? +1 : -1};
}
// One that has just let go: it stands facing its way, then runs on.
SeenThing standingZombie(float x, float y, int facing) {
  return {SeenKind::Zombie, boxAt(x, y, 0.8f, 0.9f), {}, 0, facing};
}
constexpr float kSetsOffAfter = 0.8f;
constexpr Vec2 kRunsOnAt{11.3f, -4.1f};
// A zombie sees a skier this far ahead of its middle, and this far above or
// below, and lunges half as fast again.
constexpr float kSeesAhead = 3.3f, kSeesAcross = 1.6f, kLunge = 1.5f;

SeenThing ball(float x, float y, float r, Vec2 v) {
  return {SeenKind::SmallBall, boxAt(x, y, r, r), v, 0};
}

// Whether a box meets the disc drawn inside the square `ball`.
bool meetsDisc(const SeenBox& body, const SeenBox& ball) {
  const float r = (ball.x1 - ball.x0) / 2;
  const float nx = std::clamp(ball.cx(), body.x0, body.x1) - ball.cx();
  const float ny = std::clamp(ball.cy(), body.y0, body.y1) - ball.cy();
  return nx * nx + ny * ny < r * r;
}

struct RideOutcome {
  int hits = 0;   // frames the skier's box entered a tree's
  int gifts = 0;  // gifts whose box it touched
  bool sleigh = false;
  float sleighOff = -1;  // how far across from the sleigh's middle the skier came level with it
  int hearts = 0;
  int zombieFrames = 0;  // frames it spent inside a zombie's box
  int grabs = 0;  // zombies it met riding their way, as a grab happens: on entering their box
  int taps = 0;
};

// Rides `seconds` from (x, y) heading `heading`, the player deciding every
// frame; movers move as they were seen to, turning back at the edges (balls
// at `ballTurn` when it is given, else where their rim meets the edge).
RideOutcome ride(std::vector<SeenThing> things, float x, float y, int heading, float seconds,
                 bool goalMet = false, float ballTurn = 0, bool blind = false,
                 bool pastSleigh = false, float energy = 1) {
  const PlayerRide r;
  AutoplayPlayer player(r);
  RideOutcome out;
  std::vector<bool> taken(things.size(), false), inside(things.size(), false),
      lunged(things.size(), false);
  const float dt = 1.0f / 60;
  for (int f = 0; f * dt < seconds; ++f) {
    for (SeenThing& t : things)
      if (t.kind == SeenKind::Zombie && t.facing != 0 && t.velocity.x == 0 &&
          float(f) * dt >= kSetsOffAfter)
        t.velocity = {kRunsOnAt.x * float(t.facing), kRunsOnAt.y};
    SeenView v;
    v.riding = true;
    v.skier = {x, y};
    v.heading = heading;
    v.time = float(f) * dt;
    v.energy = energy;
    v.goalMet = goalMet;
    v.goal = 3;
    for (std::size_t i = 0; i < things.size(); ++i)
      if (!taken[i]) v.things.push_back(things[i]);
    if (player.decide(v).tap && !blind) {
      heading = -heading;
      ++out.taps;
    }
    x += float(heading) * r.vx * dt;
    y -= r.vy * dt;
    if (std::abs(x) > r.band) {
      x = std::copysign(r.band, x);
      heading = -heading;
    }
    const SeenBox body{x + r.body.x0, y + r.body.y0, x + r.body.x1, y + r.body.y1};
    for (std::size_t i = 0; i < things.size(); ++i) {
      SeenThing& t = things[i];
      if (t.kind == SeenKind::Sleigh && out.sleighOff < 0 && y <= t.box.cy())
        out.sleighOff = std::abs(x - t.box.cx());
      if (t.kind == SeenKind::Zombie && !lunged[i] && t.velocity.x != 0) {
        const float ahead = (x - t.box.cx()) * float(t.facing);
        if (ahead > 0 && ahead < kSeesAhead + 0.75f && std::abs(y - t.box.cy()) < kSeesAcross) {
          t.velocity = t.velocity * kLunge;
          lunged[i] = true;
        }
      }
      if (t.velocity.x != 0 || t.velocity.y != 0) {
        t.box = t.box.moved(t.velocity * dt);
        // Zombies turn with their middles 7.2 out, balls where their rim meets 8.5.
        const float edge = t.kind == SeenKind::Zombie ? 7.2f
                           : ballTurn > 0             ? ballTurn
                                                      : 8.5f - (t.box.x1 - t.box.x0) / 2;
        if (std::abs(t.box.cx()) > edge && t.box.cx() * t.velocity.x > 0) {
          t.velocity.x = -t.velocity.x;
          t.facing = -t.facing;
        }
      }
      if (taken[i] || !body.overlaps(t.box)) {
        inside[i] = false;
        continue;
      }
      switch (t.kind) {
        case SeenKind::Tree:
          if (!inside[i]) ++out.hits;
          inside[i] = true;
          break;
        case SeenKind::Gift:
          ++out.gifts, taken[i] = true;
          break;
        case SeenKind::Sleigh:
          out.sleigh = true;
          if (!pastSleigh) return out;
          break;
        case SeenKind::Heart:
          ++out.hearts, taken[i] = true;
          break;
        case SeenKind::Zombie:
          if (!inside[i] && t.facing == heading) ++out.grabs;
          inside[i] = true;
          ++out.zombieFrames;
          break;
        case SeenKind::SmallBall:
          // A ball is a disc: the corners of the square around it are snow.
          if (meetsDisc(body, t.box)) ++out.zombieFrames;
          break;
        default:
          break;
      }
    }
  }
  return out;
}

TEST(AutoplayPlayer, TurnsAwayFromATreeAheadInItsLane) {
  // Heading right, the tree half a second ahead on its line.
  const RideOutcome blind = [] {
    RideOutcome o;
    // Without turning, the line meets the tree: the fixture is a real threat.
    const float t = 0.5f;
    const SeenBox body{7.73f * t - 0.75f, -2.07f * t - 1.07f, 7.73f * t + 0.75f,
                       -2.07f * t + 0.87f};
    o.hits = body.overlaps(tree(3.9f, -1.0f).box) ? 1 : 0;
    return o;
  }();
  ASSERT_EQ(blind.hits, 1);
  const RideOutcome r = ride({tree(3.9f, -1.0f)}, 0, 0, +1, 3);
  EXPECT_EQ(r.hits, 0);
  EXPECT_GE(r.taps, 1);
}

TEST(AutoplayPlayer, LeavesTheLineAloneWhenNothingIsInTheWay) {
  const RideOutcome r = ride({}, 0, 0, +1, 3);
  EXPECT_EQ(r.taps, 0);
}

struct SlopeCase {
  std::string name;
  std::vector<SeenThing> things;
  float x, y;
  int heading;
  bool goalMet;
  int gifts;    // it collects at least these
  bool sleigh;  // it reaches the sleigh
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
};

class AutoplaySlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(AutoplaySlope, RidesALineWithoutAHit) {
  const SlopeCase& c = GetParam();
  const RideOutcome r = ride(c.things, c.x, c.y, c.heading, 9, c.goalMet);
  EXPECT_EQ(r.hits, 0);
  EXPECT_GE(r.gifts, c.gifts);
  EXPECT_EQ(r.sleigh, c.sleigh);
  EXPECT_EQ(r.grabs, 0);
}

TEST(AutoplayPlayer, DodgesASmallBallBouncingAcrossTheTrack) {
  // Rolling in from above, faster sideways than the skier rides; riding on
  // without a tap, the skier meets it.
  const SeenThing b = ball(-5.67f, 6, 0.9f, {-11.97f, -4.12f});
  const RideOutcome r = ride({b}, 2, 0, -1, 6);
  EXPECT_EQ(r.zombieFrames, 0);
  EXPECT_GE(r.taps, 1);
}

TEST(AutoplayPlayer, LearnsWhereBallsTurnShortOfTheEdgeAndKeepsToTheLaneOutside) {
  // A ball that turns with its middle 4 out sweeps the middle of the track
  // again and again while it passes the skier's height; only the lanes
  // outside its turns are clear. A player that thinks its rim meets the
  // edge sees no clear lane at all and is caught; one that watched it turn
  // rides the lane.
  const SeenThing b = ball(0, 7, 1.2f, {13, -5.5f});
  const RideOutcome r = ride({b}, 5, 0, +1, 5, false, 4);
  EXPECT_EQ(r.zombieFrames, 0);
}

TEST(AutoplayPlayer, SeesABallAsRoundAndRidesPastTheCornersOfItsSquare) {
  // A ball up and right of the skier's line, half a second ahead: the line
  // cuts through a corner of the square around the ball but passes 0.2 clear
  // of the ball itself, so riding on costs nothing, not even a tap. Nearer
  // by half a unit each way the ball is on the line, and getting past it
  // costs at least a tap.
  auto look = [](float cx, float cy) {
    SeenView v;
    v.riding = true;
    v.heading = +1;
    v.energy = 1;
    v.goal = 3;
    v.things.push_back(ball(cx, cy, 1.5f, {}));
    return v;
  };
  AutoplayPlayer clear;
  const PlayerChoice past = clear.decide(look(6.02f, 1.24f));
  EXPECT_FALSE(past.tap);
  EXPECT_GE(past.value, 0);
  AutoplayPlayer onLine;
  EXPECT_LT(onLine.decide(look(5.52f, 0.74f)).value, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AutoplaySlope,
    ::testing::Values(
        // A gift just beside the tree that blocks the lane: it takes the gift
        // from the open side.
        SlopeCase{"gift beside a tree",
                  {tree(3.9f, -1.0f), gift(2.4f, -3.0f)},
                  0,
                  0,
                  +1,
                  false,
                  1,
                  false},
        // A wall with a gate on the far side and a gift in the gate.
        SlopeCase{"wall with a gate",
                  {tree(-7.5f, -6), tree(-6, -6), tree(-4.5f, -6), tree(-3, -6), tree(-1.5f, -6),
                   tree(0, -6), gift(5, -8)},
                  -4,
                  0,
                  -1,
                  false,
                  1,
                  false},
        // A zombie running at it from the side, on its level: it keeps clear.
        SlopeCase{"zombie heading its way",
                  {zombie(-7, -1.5f, {9.5f, -2.8f})},
                  2,
                  0,
                  -1,
                  false,
                  0,
                  false},
        // The goal met and the sleigh across the track below: it gets there
        // even with zombies about.
        SlopeCase{"sleigh across the track",
                  {sleigh(1.8f, -7.1f), zombie(-6, -4, {9.3f, -2.8f}), zombie(4, -3, {-9.5f, -3})},
                  -2.5f,
                  0,
                  -1,
                  true,
                  0,
                  true}),
    [](const ::testing::TestParamInfo<SlopeCase>& i) { return test::caseName(i.param.name); });

// A zombie grabs only a skier riding the way it runs: facing it is as
// good as a dodge, and riding past one that runs the other way is safe.
struct ZombieCase {
  std::string name;
  std::vector<SeenThing> things;
  float x, y;
  int heading;
  bool threat;  // riding on without a tap, the skier is grabbed
  int gifts;    // it collects at least these
  friend void PrintTo(const ZombieCase& c, std::ostream* os) { *os << c.name; }
};

class AutoplayZombie : public ::testing::TestWithParam<ZombieCase> {};

TEST_P(AutoplayZombie, IsNeverGrabbed) {
  const ZombieCase& c = GetParam();
  if (c.threat) {
    ASSERT_GE(ride(c.things, c.x, c.y, c.heading, 4, false, 0, true).grabs, 1);
  }
  const RideOutcome r = ride(c.things, c.x, c.y, c.heading, 4);
  EXPECT_EQ(r.grabs, 0);
  EXPECT_EQ(r.hits, 0);
  EXPECT_GE(r.gifts, c.gifts);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AutoplayZombie,
    ::testing::Values(
        // Coming down from behind, faster, the same way: it can't be outrun.
        ZombieCase{"overtaking from behind", {zombie(-5, 2.5f, {12, -4.4f})}, 0, 0, +1, true, 0},
        // Standing in its lane facing its way, about to run on.
        ZombieCase{"standing in its lane", {standingZombie(0, -1.1f, +1)}, -4, 0, +1, true, 0},
        // A gift beside a slow one standing guard, running the other way:
        // the gift is worth riding past it for.
        ZombieCase{"gift past one running the other way",
                   {zombie(1, -1, {-1, -0.5f}), gift(1.5f, -1.3f)},
                   -4,
                   0,
                   +1,
                   false,
                   1}),
    [](const ::testing::TestParamInfo<ZombieCase>& i) { return test::caseName(i.param.name); });

TEST(AutoplayPlayer, RidesIntoTheSleighsMiddleRatherThanGrazingItsSide) {
  // Far enough above it for any line; where the skier is as it comes level
  // with the sleigh's middle tells whether it aimed or grazed.
  const std::vector<SeenThing> things{sleigh(-1.8f, -9.1f)};
  const RideOutcome r = ride(things, -2.5f, 0, -1, 6, true, 0, false, true);
  EXPECT_TRUE(r.sleigh);
  EXPECT_GE(r.sleighOff, 0);
  EXPECT_LT(r.sleighOff, 0.8f);
}

TEST(AutoplayPlayer, TakesAHeartOnTheWayOnlyWhileTheGoalIsOpen) {
  // A heart may drop a big snowball from above: with the sleigh on its way
  // that can carry the skier over the end line.
  const std::vector<SeenThing> things{heart(3, -0.8f), sleigh(-3, -9)};
  EXPECT_EQ(ride(things, 0, 0, +1, 3, false).hearts, 1);
  const RideOutcome late = ride(things, 0, 0, +1, 6, true);
  EXPECT_EQ(late.hearts, 0);
  EXPECT_TRUE(late.sleigh);
}

TEST(AutoplayPlayer, GoesForAHeartOverAGiftOnlyOnceItsBarIsDented) {
  // Half a second ahead at the same height, a gift to the right and a heart
  // to the left: no line takes both. A heart is a gamble, worth a gift only
  // when the next knock could end the ride.
  struct Case {
    float energy;
    bool forHeart;
  };
  for (const Case c : {Case{1.0f, false}, Case{0.6f, false}, Case{0.3f, true}, Case{0.1f, true}}) {
    const RideOutcome r = ride({gift(3.9f, -1.05f), heart(-3.9f, -1.05f)}, 0, 0, +1, 2, false, 0,
                               false, false, c.energy);
    EXPECT_EQ(r.hearts, c.forHeart ? 1 : 0) << "bar " << c.energy;
    EXPECT_EQ(r.gifts, c.forHeart ? 0 : 1) << "bar " << c.energy;
  }
}

TEST(AutoplayPlayer, LeavesAloneAZombieBelowItThatCanNoLongerSeeIt) {
  // Already below the skier and coming down faster, running its way: a
  // runner sees only a skier level with it or below, so the line along its
  // path to the gift needs no dodging.
  const RideOutcome r = ride({zombie(0.5f, -1.2f, {9, -3.5f}), gift(4, -1.6f)}, 0, 0, +1, 3);
  EXPECT_GE(r.gifts, 1);
  EXPECT_EQ(r.taps, 0);
}

TEST(AutoplayPlayer, TapsItsWayOutOfAHoldAtAThumbsPace) {
  AutoplayPlayer p;
  SeenView v;
  v.riding = true;
  v.held = true;
  int taps = 0;
  for (int f = 0; f < 60; ++f) {
    v.time = float(f) / 60;
    taps += p.decide(v).tap;
  }
  // Every tap counts towards breaking free, but no faster than a thumb.
  EXPECT_EQ(taps, int(1.0f / AutoplayPlayer::kTapGap));
}

}  // namespace
}  // namespace fl::app
