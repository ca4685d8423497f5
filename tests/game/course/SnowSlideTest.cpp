// The snowball slide: what a spawner launches by its name and the cycle, when
// it launches, and how a snowball rolls, bounces and spins.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/course/SnowStage.h"
#include "game/course/SnowballRoll.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/SlideRig.h"
#include "tests/support/CaseName.h"

namespace fl::game {
namespace {

using test::SlideRig;
constexpr float kEps = 1e-4f;

SnowStage& spawner(SlideRig& rig, const char* name, int cycle) {
  liveRun().cycle = cycle;
  SceneObject& o = rig.engine.createObject(name);
  o.setActive(false);
  auto& s = o.addComponent<SnowStage>();
  o.setActive(true);
  return s;
}

// Every snowball the slide set rolling so far, by its spawn line.
std::vector<nlohmann::json> launches(SlideRig& rig) {
  std::vector<nlohmann::json> out;
  for (const auto& e : rig.events("spawn"))
    if (e["tag"] == "sball" || e["tag"] == "smball") out.push_back(e);
  return out;
}

struct SlideCase {
  const char* what;
  const char* spawner;
  int cycle;
  const char* tag;  // "" for none
  SnowStage::Ranges r;
};
void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.what;
}

class SlideKinds : public ::testing::TestWithParam<SlideCase> {};

// The ranges of each row with the kind's additions stacked on them, and
// every ball launched lies within them.
TEST_P(SlideKinds, NameAndCycleSetTheKindAndItsRanges) {
  const SlideCase& c = GetParam();
  SlideRig rig({{"sball", 4}, {"smball", 4}});
  liveRun().state = RunState::Idle;
  SnowStage& s = spawner(rig, c.spawner, c.cycle);
  EXPECT_EQ(s.kind(), c.tag);
  EXPECT_EQ(rig.slides.request, SnowStage::kStart);
  const SnowStage::Ranges r = s.ranges();
  EXPECT_FLOAT_EQ(r.interval, c.r.interval);
  EXPECT_FLOAT_EQ(r.speedmin, c.r.speedmin);
  EXPECT_FLOAT_EQ(r.speedmax, c.r.speedmax);
  EXPECT_FLOAT_EQ(r.tiltmin, c.r.tiltmin);
  EXPECT_FLOAT_EQ(r.tiltmax, c.r.tiltmax);
  EXPECT_FLOAT_EQ(r.sizemin, c.r.sizemin);
  EXPECT_FLOAT_EQ(r.sizemax, c.r.sizemax);

  liveRun().state = RunState::Running;
  const int frames = int(3.5f * c.r.interval * 60);
  for (int i = 0; i < frames; ++i) {
    const std::size_t before = launches(rig).size();
    rig.step();
    const auto all = launches(rig);
    if (all.size() == before) continue;
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back()["tag"], c.tag);
    // The ball that just came on: no other of its kind is rolling.
    SceneObject* b = rig.engine.findWithTag(c.tag);
    ASSERT_NE(b, nullptr);
    const float speed = b->getComponent<SnowballRoll>()->speed;
    const float tilt = b->euler().z;
    const float size = b->localScale().x;
    EXPECT_GE(speed, r.speedmin);
    EXPECT_LE(speed, r.speedmax);
    EXPECT_GE(tilt, r.tiltmin - kEps);
    EXPECT_LE(tilt, r.tiltmax + kEps);
    EXPECT_GE(size, r.sizemin);
    EXPECT_LE(size, r.sizemax);
    EXPECT_EQ(b->localScale().y, size);
    // Placed 3 above the anchor at an x between 0 and its x, then rolled its
    // first step along its heading.
    const float step = speed * SlideRig::kDt;
    const float rad = tilt * kDegToRad;
    EXPECT_NEAR(b->position().y + step * std::sin(rad), SlideRig::kAnchor.y + 3, 1e-3);
    const float x = b->position().x + step * std::cos(rad);
    EXPECT_GE(x, -1e-3);
    EXPECT_LE(x, SlideRig::kAnchor.x + 1e-3);
    b->setActive(false);
  }
  EXPECT_EQ(int(launches(rig).size()), std::string(c.tag).empty() ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlideKinds,
    ::testing::Values(
        SlideCase{"small cycle 1", "stage014", 1, "smball", {6, 10, 12, 21, 31, 1, 1.5f}},
        SlideCase{"small cycle 3", "stage014", 3, "smball", {5, 10, 13, 20, 30, 1.2f, 1.7f}},
        SlideCase{"small cycle 5", "stage014", 5, "smball", {4, 11, 13, 19, 29, 1.3f, 1.8f}},
        SlideCase{"small cycle 7", "stage014", 7, "smball", {3, 11, 14, 18, 28, 1.4f, 1.9f}},
        SlideCase{"small cycle 9", "stage014", 9, "smball", {2, 13, 15, 17, 27, 1.5f, 2}},
        SlideCase{"big cycle 2", "stage013", 2, "sball", {7, 15, 17, 25, 35, 3, 3.5f}},
        SlideCase{"big cycle 4", "stage013", 4, "sball", {6, 15, 18, 24, 34, 3.2f, 3.7f}},
        SlideCase{"big cycle 6", "stage013", 6, "sball", {5, 16, 18, 23, 33, 3.3f, 3.8f}},
        SlideCase{"big cycle 8", "stage013", 8, "sball", {4, 16, 19, 22, 32, 3.4f, 3.9f}},
        SlideCase{"big cycle 10", "stage013", 10, "sball", {3, 18, 20, 21, 31, 3.5f, 4}},
        // No kind: no tag and nothing added, so nothing is ever launched.
        SlideCase{"another name", "stage001", 1, "", {6, 10, 12, 20, 30, 1, 1.5f}},
        // A cycle past the table leaves the ranges as they were (none yet).
        SlideCase{"cycle past the table", "stage013", 11, "sball", {1, 5, 5, 5, 5, 2, 2}}),
    fl::test::NameFromWhat{});

TEST(SnowSlide, AStartRequestWaitsForTheRunAndTheFirstBallComesOneIntervalLater) {
  SlideRig rig;
  liveRun().state = RunState::Idle;
  spawner(rig, "stage014", 9);  // every 2 s
  rig.step(60 * 5);
  EXPECT_EQ(rig.slides.request, SnowStage::kStart) << "held while the run isn't running";
  EXPECT_TRUE(launches(rig).empty());

  liveRun().state = RunState::Running;
  rig.step();
  EXPECT_EQ(rig.slides.request, SnowStage::kHandled);
  int frames = 1;
  while (launches(rig).empty() && frames < 600) {
    rig.step();
    ++frames;
  }
  EXPECT_NEAR(frames, 120, 1) << "one full interval after the start, not at once";
}

TEST(SnowSlide, AStopRequestEndsTheLaunchesAndLeavesRollingBallsAlone) {
  SlideRig rig;
  liveRun().state = RunState::Running;
  spawner(rig, "stage014", 9);
  rig.step(60 * 2 + 5);
  ASSERT_EQ(launches(rig).size(), 1u);
  SceneObject* rolling = rig.engine.findWithTag("smball");
  ASSERT_NE(rolling, nullptr);

  rig.slides.request = SnowStage::kStop;
  rig.step();
  EXPECT_EQ(rig.slides.request, SnowStage::kHandled);
  const Vec3 at = rolling->position();
  rig.step(60 * 10);
  EXPECT_EQ(launches(rig).size(), 1u);
  EXPECT_LT(rolling->position().y, at.y - 10) << "the ball rolls on";

  // A new start request re-arms it, from a full interval.
  rig.slides.request = SnowStage::kStart;
  rig.step(60 * 2 - 5);
  EXPECT_EQ(launches(rig).size(), 1u);
  rig.step(10);
  EXPECT_EQ(launches(rig).size(), 2u);
}

TEST(SnowSlide, NoBallIsLaunchedWhileTheSkierIsTrappedAndTheTimerGoesOn) {
  SlideRig rig;
  liveRun().state = RunState::Running;
  spawner(rig, "stage014", 9);
  rig.step(90);  // 1.5 s: half a tick before the first
  liveRun().trapped = true;
  rig.step(60);  // past the tick at 2 s
  EXPECT_TRUE(launches(rig).empty());
  liveRun().trapped = false;
  rig.step(125);  // past the tick at 4 s: the timer never restarted
  const auto l = launches(rig);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NEAR(l[0]["time"].get<double>(), 4.0, 0.05);
}

TEST(SnowSlide, AnEmptyPoolSkipsTheLaunchUntilABallIsBack) {
  SlideRig rig({{"smball", 1}});
  liveRun().state = RunState::Running;
  spawner(rig, "stage014", 9);
  rig.step(60 * 2 + 5);
  ASSERT_EQ(launches(rig).size(), 1u);
  rig.step(60 * 4);  // two ticks with the one ball still rolling
  EXPECT_EQ(launches(rig).size(), 1u);
  rig.engine.findWithTag("smball")->getComponent<SnowballRoll>()->returnToPool();
  rig.step(60 * 2);
  EXPECT_EQ(launches(rig).size(), 2u);
}

// A big ball that has lived once (so it knows the playfield) rolls from
// edge to edge: put back exactly onto each edge, turned in that very frame,
// its tilt kept, its picture spinning the way it rolls.
TEST(SnowBall, BouncesExactlyOffBothEdgesAndSpinsTheWayItRolls) {
  SlideRig rig;
  SceneObject* b = rig.launch("sball", {3, 0}, 20, 3, 12);
  ASSERT_NE(b, nullptr);
  auto* m = b->getComponent<SnowballRoll>();
  rig.step();
  EXPECT_EQ(m->bound().x, SlideRig::kAnchor.x);
  const float margin = std::fabs(b->position().x - m->marginMarker->position().x);
  EXPECT_NEAR(m->edgeMargin(), margin, 1e-4);
  EXPECT_GT(margin, 1.1f);
  EXPECT_LT(margin, 1.3f) << "about the drawn radius at size 3";
  const float limit = SlideRig::kAnchor.x - m->edgeMargin();

  SceneObject* picture = m->ball.get();
  auto spinOk = [&] {
    EXPECT_NEAR(picture->euler().z, m->spinTime() * SnowballRoll::kSpin * float(m->spinSign()),
                1e-2);
    EXPECT_EQ(picture->euler().y, 0) << "the picture is never mirrored";
  };

  int bounces = 0;
  float lastY = b->position().y;
  for (int i = 0; i < 60 * 6; ++i) {
    const int heading = m->headingLeft;
    rig.step();
    const Vec3 p = b->position();
    EXPECT_NEAR(lastY - p.y, 12 * std::sin(20 * kDegToRad) / 60, 1e-4) << "steady down the slope";
    lastY = p.y;
    EXPECT_GE(p.x, -limit);
    EXPECT_LE(p.x, limit);
    EXPECT_NEAR(b->euler().z, 20, 1e-3) << "the tilt is kept";
    spinOk();
    if (m->headingLeft == heading) {
      EXPECT_EQ(m->spinSign(), heading == 1 ? 1 : -1);
      continue;
    }
    ++bounces;
    if (heading == 1) {  // reached the left edge
      EXPECT_FLOAT_EQ(p.x, -limit);
      EXPECT_EQ(b->euler().y, 180);
      EXPECT_EQ(m->spinSign(), -1);
    } else {
      EXPECT_FLOAT_EQ(p.x, limit);
      EXPECT_EQ(b->euler().y, 0);
      EXPECT_EQ(m->spinSign(), 1);
    }
  }
  EXPECT_GE(bounces, 4);
}

TEST(SnowBall, StopFreezesItAndDelSelfPutsItBackInThePool) {
  SlideRig rig({{"sball", 1}});
  SceneObject* b = rig.launch("sball", {0, 0});
  auto* m = b->getComponent<SnowballRoll>();
  rig.step(10);
  m->Stop();
  const Vec3 at = b->position();
  const float spin = m->ball->euler().z;
  rig.step(30);
  EXPECT_EQ(b->position(), at);
  EXPECT_EQ(m->ball->euler().z, spin);
  EXPECT_TRUE(b->activeSelf());

  m->returnToPool();
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(m->trail->activeSelf());
  EXPECT_EQ(rig.pool->GetPooledObject("sball"), b);
  // Launched again, its trail starts afresh.
  rig.launch("sball", {0, 0});
  EXPECT_TRUE(m->trail->activeSelf());
  EXPECT_EQ(m->headingLeft, 1);
}

}  // namespace
}  // namespace fl::game
