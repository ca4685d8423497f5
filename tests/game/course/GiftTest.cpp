/*
 * Follows a gift from the skier's touch to the moment its flying copy reaches the counter on the
 * canvas. A test builds a rig, places a box, calls ride() and then touch(), and steps frames until
 * the flight is where it wants it. Two counts are kept apart: the run's gifts goes up at the
 * pickup, the GiftCounter service's arrived when the copy lands. Both write a "gift" event to the
 * trace, which gives the tests the order of things as well as the totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/course/GiftBox.h"
#include "game/course/GiftCounterAnchor.h"
#include "game/course/GiftFlight.h"
#include "game/shared/GiftCounter.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/CourseRig.h"

namespace fl::game {
namespace {

using test::CourseRig;

// The box comes from place() inactive and is switched on after its eight sprites are set. They are
// named gift_1 to gift_8 so that a sprite's number can be compared with the box's variant().
GiftBox& placeGift(CourseRig& rig, Vec2 at) {
  auto& g = rig.place<GiftBox>("gift", at);
  SpriteRef* s[8] = {&g.giftbox001, &g.giftbox002, &g.giftbox003, &g.giftbox004,
                     &g.giftbox005, &g.giftbox006, &g.giftbox007, &g.giftbox008};
  for (int i = 0; i < 8; ++i) *s[i] = {"gift_" + std::to_string(i + 1)};
  g.object().setActive(true);
  return g;
}

// The first object found with the copies' tag, or null when no copy is out, as after an arrival.
// The tests pick up one box per rig, so the first is the one they mean.
SceneObject* flyingCopy(CourseRig& rig) {
  for (auto* o : rig.engine.findAllWithTag("giftani")) return o;
  return nullptr;
}

// The counter sits at anchor (0.5, 1) + (250, -130) of a 1080x1920 canvas.
constexpr Vec2 kCounter{790, 1790};

TEST(GiftAnchor, PublishesTheCounterInTheFrameOfTheCopies) {
  CourseRig rig;
  // 0.5 * 1080 + 250 = 790 and 1920 - 130 = 1790, measured from the canvas's bottom-left corner,
  // where the copies are anchored too.
  EXPECT_NEAR(rig.engine.service<GiftCounter>()->place.x, kCounter.x, 0.05f);
  EXPECT_NEAR(rig.engine.service<GiftCounter>()->place.y, kCounter.y, 0.05f);
  EXPECT_EQ(rig.anchorObj->parent(), rig.canvas) << "it stays beside the copies";
}

// What a pickup does, in order, with every pooled piece there or one missing.
TEST(GiftPickup, SoundBurstCopyCountThenTheBoxGoesWhateverThePoolLacks) {
  struct Case {
    const char* missing;  // the pool has none of these
    std::vector<std::string> spawns;
  };
  const Case cases[] = {
      {"", {"giftFx", "giftani"}},
      {"giftFx", {"giftani"}},
      {"giftani", {"giftFx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // A new rig for each case starts the trace, the pool and both counts afresh.
    CourseRig rig(2, {c.missing});
    GiftBox& g = placeGift(rig, {3, -2});
    const Vec3 size = g.object().localScale();
    rig.ride();
    rig.touch(g.object());

    std::vector<std::string> order;
    // Other kinds of event are passed over, which leaves the order of sounds, spawns and counts.
    for (const auto& e : rig.events("")) {
      if (e["event"] == "sound") order.push_back("sound " + e["clip"].get<std::string>());
      if (e["event"] == "spawn") order.push_back(e["tag"]);
      if (e["event"] == "gift") order.push_back("gift");
    }
    std::vector<std::string> want{"sound giftbox"};
    want.insert(want.end(), c.spawns.begin(), c.spawns.end());
    want.push_back("gift");
    EXPECT_EQ(order, want);
    const auto gifts = rig.events("gift");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["gift"], 1);
    // The pickup is logged while the copy is still on its way, so the arrived count lags by one.
    EXPECT_EQ(gifts[0]["giftc"], 0);
    EXPECT_EQ(liveRun().gifts, 1);
    EXPECT_FALSE(g.object().activeSelf());

    if (std::string(c.missing) != "giftFx") {
      const SceneObject* fx = rig.engine.findWithTag("giftFx");
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->position(), (Vec3{3, -2, 0}));
    }
    SceneObject* copy = flyingCopy(rig);
    if (std::string(c.missing) == "giftani") {
      EXPECT_EQ(copy, nullptr);
      // Two seconds, twice as long as a flight takes.
      rig.step(120);
      EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 0)
          << "no copy, so nothing reaches the counter";
      continue;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), rig.canvas);
    // It set off at the box's size and has flown one frame, 1/60 of the way
    // to four times that.
    EXPECT_FLOAT_EQ(copy->localScale().x, size.x * (1 + 3.0f / 60));
    EXPECT_FLOAT_EQ(copy->localScale().y, size.y * (1 + 3.0f / 60));
    EXPECT_EQ(copy->getComponent<GiftFlight>()->box, g.variant());
    EXPECT_EQ(copy->getComponent<Image>()->sprite.name, "gift_" + std::to_string(g.variant()));
  }
}

TEST(GiftFlight, ArrivesOnYWithinItsTimeAndOnlyThenCounts) {
  for (float moveTime : {1.0f, 0.5f}) {
    SCOPED_TRACE(moveTime);
    CourseRig rig;
    // The pool was filled when the rig was built, so the time is set on the clones and not on the
    // template.
    for (auto& r : rig.pool->pooledObjects)
      if (auto* f = r->getComponent<GiftFlight>()) f->moveTime = moveTime;
    GiftBox& g = placeGift(rig, {0, 0});
    rig.ride();
    rig.touch(g.object());
    SceneObject* copy = flyingCopy(rig);
    ASSERT_NE(copy, nullptr);
    auto* rt = copy->getComponent<RectTransform>();
    const Vec2 start = rt->anchoredPosition;
    const Vec3 s0 = copy->localScale();
    // Makes sure there is a real distance to fly, or the loop below would prove nothing.
    EXPECT_LT(start.y, kCounter.y - 100);

    int frames = 1;  // the pickup's own frame moved it first
    float lastY = start.y;
    Vec3 lastScale = s0;
    // The limit of 200 frames ends the loop if the copy never arrives, and the checks after it
    // then fail.
    while (copy->activeSelf() && frames < 200) {
      EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 0) << "the counter lags the pickup";
      EXPECT_EQ(liveRun().gifts, 1);
      // Read before the step, so after the loop these hold the last frame before the arrival.
      lastY = rt->anchoredPosition.y;
      lastScale = copy->localScale();
      rig.step();
      ++frames;
    }
    EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 1);
    // With the frame of the pickup counted, a moveTime of 1 allows 58 to 61 frames and 0.5 allows
    // 28 to 31.
    EXPECT_LE(frames, int(moveTime * 60) + 1) << "within moveTime of game time";
    EXPECT_GT(frames, int(moveTime * 60) - 3) << "linear: it arrives just before t = 1";
    EXPECT_LE(lastY, kCounter.y - 0.1f) << "the frame before was still short of it";
    // s0 was read one frame into the flight. At a moveTime of 0.5 that is already 1.1 times the
    // box, so four times the box is about 3.64 times s0.
    EXPECT_GT(lastScale.x, s0.x * 3.5f) << "it grew on the way, towards 4x";
    EXPECT_EQ(copy->parent(), nullptr) << "back in the pool, off the canvas";

    const auto gifts = rig.events("gift");
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[1]["gift"], 1);
    EXPECT_EQ(gifts[1]["giftc"], 1);
    ASSERT_EQ(rig.spawns("giftanifx"), 1);
    const SceneObject* mark = rig.engine.findWithTag("giftanifx");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parent(), rig.canvas);
    EXPECT_EQ(mark->localScale(), (Vec3{1, 1, 1}));
    const Vec2 seen = rig.engine.ui().worldToCanvas(mark->position());
    EXPECT_NEAR(seen.y, kCounter.y, 1.0f) << "the mark bursts on the counter";
  }
}

TEST(GiftFlight, ACopyStartingAboveTheCounterArrivesInThePickupItself) {
  CourseRig rig;
  // The view reaches 16.64 up from its middle, so y 16 lies near 1883 on the canvas, already above
  // the counter at 1790.
  GiftBox& g = placeGift(rig, {0, 16});  // near the top of the view
  rig.ride();
  rig.touch(g.object());
  EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 1);
  EXPECT_EQ(liveRun().gifts, 1);
  EXPECT_EQ(flyingCopy(rig), nullptr);
  const auto gifts = rig.events("gift");
  ASSERT_EQ(gifts.size(), 2u);
  // The arrival runs inside Sky, before the pickup counts.
  EXPECT_EQ(gifts[0]["gift"], 0);
  EXPECT_EQ(gifts[0]["giftc"], 1);
  EXPECT_EQ(gifts[1]["gift"], 1);
}

TEST(GiftFlight, ACurveThatEndsShortNeverArrivesAndAPausedGameHoldsTheCopy) {
  CourseRig rig;
  // The curve ends at 0.5 instead of 1, so the copy stops halfway and never meets the counter's
  // height.
  for (auto& r : rig.pool->pooledObjects)
    if (auto* f = r->getComponent<GiftFlight>()) f->curve = AnimationCurve::linear(0, 0, 1, 0.5f);
  GiftBox& g = placeGift(rig, {0, 0});
  rig.ride();
  rig.touch(g.object());
  SceneObject* copy = flyingCopy(rig);
  ASSERT_NE(copy, nullptr);
  auto* rt = copy->getComponent<RectTransform>();
  rig.step(20);
  rig.engine.setTimeScale(0);
  const Vec2 held = rt->anchoredPosition;
  // Frames still run at time scale 0, but they add no game time to the flight.
  rig.step(30);
  EXPECT_EQ(rt->anchoredPosition, held);
  rig.engine.setTimeScale(1);
  rig.step(120);
  EXPECT_TRUE(copy->activeSelf()) << "left where the curve stopped";
  // The flight's routine has ended, yet the copy is neither counted nor put back in the pool.
  EXPECT_EQ(copy->getComponent<GiftFlight>()->runningRoutines(), 0);
  EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 0);
  // The middle of the view is at 960 on the canvas, so halfway to 1790 is about 1375.
  const Vec2 start = rig.engine.ui().worldToCanvas({0, 0, 0});
  EXPECT_NEAR(rt->anchoredPosition.y, start.y + (kCounter.y - start.y) * 0.5f, 0.5f);
}

TEST(GiftFlight, EmptyArrivalMarkPoolStillCounts) {
  CourseRig rig(2, {"giftanifx"});
  GiftBox& g = placeGift(rig, {0, 0});
  rig.ride();
  rig.touch(g.object());
  // Together with the pickup's own frame this outlasts the one second flight. The mark is
  // decoration, and the count doesn't wait for it.
  rig.step(70);
  EXPECT_EQ(rig.engine.service<GiftCounter>()->arrived, 1);
  EXPECT_EQ(rig.spawns("giftanifx"), 0);
}

}  // namespace
}  // namespace fl::game
