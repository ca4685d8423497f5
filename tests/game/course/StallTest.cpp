#include <gtest/gtest.h>

#include <cmath>

#include "game/course/Tree.h"
#include "tests/game/course/CourseRig.h"

namespace fl::game {
namespace {

using test::CourseRig;

// The process stopped for 5 s (a debugger, a suspended laptop) comes back as
// one frame of 5 s. Capped at a third of a second, the skier rides 2.7 units
// in it, further than its own collider is long: stepped at once it would
// jump from one side of a tree to the other without ever touching it.
TEST(Stall, AFiveSecondFrameStillMeetsTheTreeInTheSkiersWay) {
  constexpr float kSpeed = 8;  // the ride's speed, units a second
  constexpr float kTilt = 15;  // degrees the track slopes down to the left
  const Vec2 dir{-std::cos(kTilt * kDegToRad), -std::sin(kTilt * kDegToRad)};
  const float reach = kSpeed * Time::kMaxFrame;
  const Vec2 start{4, 0};

  struct Case {
    const char* what;
    float treeAt;  // along the line the skier rides, from where it starts
    int hits;
  };
  const Case cases[] = {
      {"a tree half-way along the stalled frame's ride", reach / 2, 1},
      {"a tree beyond what a third of a second reaches", reach + 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CourseRig rig;
    const Vec2 treeAt{start.x + dir.x * c.treeAt, start.y + dir.y * c.treeAt};
    auto& t = rig.place<Tree>("tree", treeAt);
    t.pass = 0;
    t.object().setActive(true);
    rig.ride(1);
    rig.putSkier(start);
    rig.skier->startRoutine("MonsterMove");

    // Neither where the skier starts nor where a single step would put it
    // touches the tree: only the frames between can find it.
    const float skierHalfWidth = 0.5f, treeHalfWidth = 0.25f;
    const float clear = (skierHalfWidth + treeHalfWidth) / std::fabs(dir.x);
    ASSERT_GT(c.treeAt, clear);
    ASSERT_GT(std::fabs(reach - c.treeAt), clear);
    ASSERT_GT(reach, 2 * skierHalfWidth * 2) << "the stall outruns the skier's own size";

    rig.engine.step(5.0f);
    EXPECT_EQ(rig.count("hit"), c.hits);
    EXPECT_NEAR(rig.engine.time().unscaledTime - CourseRig::kDt, Time::kMaxFrame, 1e-5)
        << "still a third of a second in all";
  }
}

}  // namespace
}  // namespace fl::game
