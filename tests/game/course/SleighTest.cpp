/*
 * Drives the stage-clearing sleigh and the game-over line through a CourseRig, which supplies the
 * engine, the skier and counts of sounds and spawns. The sleigh is followed from the first touch,
 * which clears the stage and seats the skier, through the flight started by Sky() to the moment it
 * switches itself off. The outcomes are read mostly from liveRun(), the run state that the skier,
 * the sleigh and the line share. Tests therefore write a state of their own just before a contact,
 * so that a change can only come from that contact.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TrailRenderer.h"
#include "game/sleigh/GameOverLine.h"
#include "game/sleigh/Sleigh.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/CourseRig.h"

namespace fl::game {
namespace {

using test::CourseRig;

// Plain pointers to objects and components made in the rig's engine, so use them only while that
// CourseRig is alive.
struct SleighRig {
  SceneObject* obj;
  Sleigh* h;
  Animator* anim;
  SceneObject* target;
};

// Builds a sleigh at `at` whose flight ends at `to`. The z of both is 0, so tests can compare
// whole positions exactly.
SleighRig makeSleigh(CourseRig& rig, Vec2 at, Vec2 to) {
  SleighRig s{};
  s.target = &rig.engine.createObject("sleightarget");
  s.target->setPosition({to.x, to.y, 0});
  s.obj = &rig.engine.createObject("sleigh");
  s.obj->setTag("hut");
  // Off while it is put together, so that when it is switched on below, its collider, animator,
  // target and position are already in place.
  s.obj->setActive(false);
  s.obj->addComponent<BoxCollider>().setSize({2.7f, 1.8f});
  s.anim = &s.obj->addComponent<Animator>();
  s.anim->setController(test::controller("sleigh", {"sleighIdle", "sleighOn"}));
  s.h = &s.obj->addComponent<Sleigh>();
  s.h->target = s.target;
  s.obj->setPosition({at.x, at.y, 0});
  s.obj->setActive(true);
  return s;
}

TEST(Sleigh, TheFirstTouchClearsTheStageOnceWhateverTheSkiersSize) {
  CourseRig rig;
  SleighRig s = makeSleigh(rig, {2, -20}, {0, 30});
  rig.ride();
  // Not zero, so that the 0 expected below shows the touch itself emptied it.
  liveRun().gifts = 5;
  rig.touch(*s.obj);
  EXPECT_EQ(liveRun().state, RunState::StageCleared);
  EXPECT_EQ(liveRun().gifts, 0) << "cleared at the moment of the touch";
  EXPECT_EQ(s.anim->currentState(), "sleighOn");
  EXPECT_TRUE(s.h->reached());

  // The run controller answers 9 with 10; nothing the sleigh does later may
  // write 9 again: a second touch, nor a second collider of another size.
  liveRun().state = RunState::Idle;
  // Another nonzero count beside the Idle state: a second clearing would show in both.
  liveRun().gifts = 2;
  SceneObject& big = rig.engine.createObject("big", rig.chObj);
  big.setTag("chbig");
  big.addComponent<BoxCollider>().setSize({3, 3});
  // Far above the sleigh for one frame, so that the next touch is a new contact and not the old
  // one going on.
  rig.putSkier({2, 40});
  rig.step();
  rig.touch(*s.obj);
  rig.chObj->setTag("chsmall");
  rig.putSkier({2, 40});
  rig.step();
  rig.touch(*s.obj);
  EXPECT_EQ(liveRun().state, RunState::Idle);
  EXPECT_EQ(liveRun().gifts, 2);
  EXPECT_EQ(rig.sounds("sleigh"), 1);
  EXPECT_EQ(rig.spawns("hutFX"), 1);
  const SceneObject* fx = rig.engine.findWithTag("hutFX");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->position(), (Vec3{2, -20, 0}));

  // Placed again, it waits for a new first touch.
  s.obj->setActive(false);
  // Switching it off and on is what forgets the first touch.
  s.obj->setActive(true);
  EXPECT_FALSE(s.h->reached());
}

TEST(Sleigh, EachSizeTagReachesItAndOthersDoNot) {
  for (const char* tag : {"ch", "chsmall", "chbig", "box", "snowball"}) {
    SCOPED_TRACE(tag);
    CourseRig rig;
    SleighRig s = makeSleigh(rig, {2, -20}, {0, 30});
    rig.ride();
    rig.chObj->setTag(tag);
    rig.touch(*s.obj);
    // True only for tags that begin with "ch", since rfind from position 0 can match nowhere else:
    // "chsmall" gives 0, "box" gives npos.
    const bool skier = std::string(tag).rfind("ch", 0) == 0;
    EXPECT_EQ(liveRun().state, skier ? RunState::StageCleared : RunState::Running);
    EXPECT_EQ(s.h->reached(), skier);
  }
}

TEST(Sleigh, TheTopOfTheViewSwitchesItOffReachedOrNot) {
  for (bool reached : {false, true}) {
    CourseRig rig;
    SleighRig s = makeSleigh(rig, {2, -20}, {0, 30});
    if (reached) {
      rig.ride();
      rig.touch(*s.obj);
    }
    rig.sweep("topland", *s.obj);
    EXPECT_FALSE(s.obj->activeSelf()) << reached;
  }
}

TEST(SleighFlight, FliesToTheTargetAndSwitchesOffOnTheFrameItArrives) {
  struct Case {
    float moveTime;
    Vec2 from, to;
    // Move time times 60 frames a second, so 0.5 gives 30.
    int frames;  // frames until it is off, the Sky frame counted
  };
  const Case cases[] = {
      {1, {2, -20}, {-4, 10}, 60},
      {0.5f, {2, -20}, {-4, 10}, 30},
      {1, {-6.3f, -181}, {0.7f, -163.3f}, 60},  // far down the longest course
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moveTime << " from y " << c.from.y);
    CourseRig rig;
    SleighRig s = makeSleigh(rig, c.from, c.to);
    s.h->moveTime = c.moveTime;
    s.h->Sky();  // its first step runs at once
    // Starts at 1 because Sky() has already made the first step before any rig.step().
    int frames = 1;
    Vec3 last = s.obj->position();
    // The limit of 200 makes a flight that never arrives fail the checks below instead of hanging
    // the test.
    while (s.obj->activeSelf() && frames < 200) {
      // Linear: each frame a fixed share of the way.
      EXPECT_GE(s.obj->position().y, last.y);
      last = s.obj->position();
      rig.step();
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_EQ(s.obj->position(), (Vec3{c.to.x, c.to.y, 0}));
    EXPECT_EQ(s.h->runningRoutines(), 0);
  }
}

TEST(SleighFlight, TheSkierWhoReachedItBoardsAndLeavesWithIt) {
  CourseRig rig;
  SleighRig s = makeSleigh(rig, {-4, -20}, {0, 30});
  s.obj->setLocalScale({-3, 3, 1});  // the left half's copy faces right
  auto& trail = rig.engine.createObject("trail", rig.chObj).addComponent<TrailRenderer>();
  auto* body = rig.chObj->getComponent<BoxCollider>();
  rig.ride();
  // Tilted on purpose, so that the upright angle expected after boarding has to be set by the
  // sleigh.
  rig.chObj->setEuler({0, 0, 15});
  rig.touch(*s.obj);
  ASSERT_TRUE(s.h->reached());
  EXPECT_EQ(s.h->rider(), rig.chObj);
  EXPECT_FALSE(body->enabled()) << "nothing on the slope touches it on the way";
  EXPECT_FALSE(trail.emitting);
  EXPECT_EQ(rig.chObj->euler(), (Vec3{0, 180, 0})) << "upright, facing the way the sleigh does";

  // The cast drops any part of a frame, and the 2 extra frames make up for it so that boarding is
  // over.
  rig.step(int(Sleigh::kBoardTime * 60) + 2);
  // Compares squared distance in x and y, so 1e-6 means within 0.001 units; z is ignored.
  const auto near = [](Vec3 a, Vec3 b) {
    return (a - b).x * (a - b).x + (a - b).y * (a - b).y < 1e-6f;
  };
  EXPECT_TRUE(near(rig.chObj->position(), s.h->seat())) << "in the seat";

  s.h->Sky();
  int frames = 0;
  while (s.obj->activeSelf() && frames < 200) {
    // Checked before each step, so frame 0 covers the move that Sky() made by itself.
    EXPECT_TRUE(near(rig.chObj->position(), s.h->seat())) << "carried, frame " << frames;
    rig.step();
    ++frames;
  }
  ASSERT_FALSE(s.obj->activeSelf()) << "the flight ended";
  EXPECT_GT(rig.chObj->position().y, 29) << "it left with the sleigh";
  EXPECT_EQ(s.h->rider(), nullptr);
  EXPECT_TRUE(body->enabled()) << "switching the sleigh off gives the collider back";
  EXPECT_TRUE(trail.emitting);
}

TEST(SleighFlight, ACurveEndingShortNeverArrivesAndAPauseHoldsIt) {
  CourseRig rig;
  SleighRig s = makeSleigh(rig, {2, -20}, {-4, 10});
  // Ends at 0.8 of the way: x stops at 2 - 6 * 0.8 = -2.8 and y at -20 + 30 * 0.8 = 4, short of
  // the target. The routine finishes, but the sleigh stays on, because arriving is what switches
  // it off.
  s.h->curve = AnimationCurve::linear(0, 0, 1, 0.8f);
  s.h->Sky();
  rig.step(10);
  rig.engine.setTimeScale(0);
  const Vec3 held = s.obj->position();
  rig.step(30);
  EXPECT_EQ(s.obj->position(), held);
  rig.engine.setTimeScale(1);
  rig.step(100);
  EXPECT_TRUE(s.obj->activeSelf());
  EXPECT_EQ(s.h->runningRoutines(), 0) << "the flight is over";
  EXPECT_NEAR(s.obj->position().x, 2 + (-4 - 2) * 0.8f, 1e-4);
  EXPECT_NEAR(s.obj->position().y, -20 + (10 + 20) * 0.8f, 1e-4);
}

// There is no rig.step() here, so Sky() must place the sleigh on the target and switch it off
// before it returns.
TEST(SleighFlight, AFlightOfNoDurationArrivesAtOnce) {
  CourseRig rig;
  SleighRig s = makeSleigh(rig, {2, -20}, {-4, 10});
  s.h->moveTime = 0;
  s.h->Sky();
  EXPECT_FALSE(s.obj->activeSelf());
  EXPECT_EQ(s.obj->position(), (Vec3{-4, 10, 0}));
}

// The game-over line against the skier and snowballs.
TEST(GameOverLine, EndsTheRunForTheSkierOrASnowballCarryingItTrapped) {
  // Who is moved onto the line. None is the skier alone; Other is built like Snowball and differs
  // only in its tag.
  enum class Carrier { None, Snowball, SnowballWithSkier, SnowballWithSkierFree, Other };
  struct Case {
    const char* name;
    Carrier who;
    const char* tag;
    int state;         // after the contact (Running before)
    bool rootStaysOn;  // the snowball's root
  };
  const Case cases[] = {
      {"skier", Carrier::None, "ch", RunState::GameOver, true},
      {"small skier", Carrier::None, "chsmall", RunState::GameOver, true},
      {"big skier", Carrier::None, "chbig", RunState::GameOver, true},
      {"snowball with the skier trapped", Carrier::SnowballWithSkier, "snowball",
       RunState::GameOver, true},
      {"snowball with the skier not trapped", Carrier::SnowballWithSkierFree, "snowball",
       RunState::Running, false},
      {"empty snowball", Carrier::Snowball, "snowball", RunState::Running, true},
      {"hitting snowball", Carrier::Other, "snowballs", RunState::Running, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourseRig rig;
    SceneObject& line = rig.engine.createObject("endline");
    line.setTag("gameover");
    line.setPosition({0, -62, 0});
    line.addComponent<BoxCollider>().setSize({40, 1.2f});
    line.addComponent<GameOverLine>();
    liveRun().state = RunState::Running;

    SceneObject* mover = rig.chObj;
    SceneObject* root = nullptr;
    if (c.who == Carrier::None) {
      rig.ride();
      rig.chObj->setTag(c.tag);
    } else {
      root = &rig.engine.createObject("sball");
      // The tag and collider sit on this child while the root is what moves and what may be
      // switched off, so the line has to get from one to the other.
      SceneObject& ball = rig.engine.createObject("snowball", root);
      ball.setTag(c.tag);
      ball.addComponent<BoxCollider>().setSize({2, 2});
      root->setPosition({0, 0, 0});
      if (c.who == Carrier::SnowballWithSkier || c.who == Carrier::SnowballWithSkierFree) {
        rig.ride();
        rig.chObj->setParent(&ball, true);
        // The only difference between the two cases with a skier inside: trapped ends the run and
        // leaves the root on, not trapped leaves the run going and switches the root off.
        liveRun().trapped = c.who == Carrier::SnowballWithSkier;
        // Trapped, the skier's own collider is off.
        rig.chObj->getComponent<BoxCollider>()->setEnabled(false);
      }
      mover = root;
    }
    rig.step();
    // Written again after the settling frame, so that the state read below comes from the contact
    // alone.
    liveRun().state = RunState::Running;
    mover->setPosition({1, -62, 0});
    rig.step();
    EXPECT_EQ(liveRun().state, c.state);
    // Null when the skier moves by itself, so rootStaysOn is not looked at in those rows.
    if (root) {
      EXPECT_EQ(root->activeSelf(), c.rootStaysOn);
    }
  }
}

TEST(GameOverLine, EveryContactWritesTheGameOverAgain) {
  CourseRig rig;
  SceneObject& line = rig.engine.createObject("endline");
  line.setTag("gameover");
  line.addComponent<BoxCollider>().setSize({40, 1.2f});
  line.addComponent<GameOverLine>();
  rig.ride();
  for (int i = 0; i < 2; ++i) {
    // Reset before each touch: GameOver left from the first pass would otherwise hide a second
    // contact that wrote nothing.
    liveRun().state = RunState::Idle;
    rig.touch(line);
    EXPECT_EQ(liveRun().state, RunState::GameOver);
    // Moves the skier off the line for a frame, so that the second pass begins a new contact.
    rig.putSkier({0, 30});
    rig.step();
  }
}

}  // namespace
}  // namespace fl::game
