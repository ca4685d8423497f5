/*
 * Steps a real engine frame by frame and checks which callbacks reach which object, in what order,
 * and what the engine's clock, random numbers and trace file do at their limits. The fixture tests
 * hang probes on objects, toggle, reparent or destroy those objects, then compare one shared log
 * with the exact expected sequence. That log outlives each test, so it is emptied during setup.
 * Awake and enable can run while a component is being added, so tests that check them keep the
 * object inactive until its label is set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "tests/support/Probe.h"

namespace fl {
namespace {

using test::Probe;
using test::probeLog;
using ::testing::ElementsAre;

// The engine is a member, so each test gets a fresh one, built before SetUp runs and destroyed
// with the fixture.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    registerType<Probe>("Probe");
    // The log is a function-local static, so without this a test would also see the entries of the
    // tests that ran before it in the same process.
    probeLog().clear();
  }
  // The label is set only after addComponent returns. On an active object awake and enable have
  // already run by then and are logged under the default "?", so callers that check those two
  // deactivate the object first.
  Probe& probe(SceneObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
  }
  Engine engine;
};

TEST_F(Lifecycle, AwakeOnceAtFirstActivationThenEnableEachTimeAndStartBeforeFirstUpdate) {
  SceneObject& o = engine.createObject("o");
  o.setActive(false);
  Probe& p = probe(o, "a");
  p.label = "a";
  EXPECT_TRUE(probeLog().empty()) << "an inactive object runs nothing";

  o.setActive(true);
  engine.step(1 / 60.f);
  // Off and on again between two frames logs disable and enable at once, but neither awake nor
  // start a second time: the next step goes straight to update.
  o.setActive(false);
  o.setActive(true);
  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("a:awake", "a:enable", "a:start", "a:update", "a:disable",
                                      "a:enable", "a:update"));
}

TEST_F(Lifecycle, AllComponentsOfAnObjectAwakeBeforeAnyIsEnabled) {
  SceneObject& o = engine.createObject("o");
  o.setActive(false);
  probe(o, "first");
  probe(o, "second");
  o.setActive(true);
  EXPECT_THAT(probeLog(),
              ElementsAre("first:awake", "second:awake", "first:enable", "second:enable"));
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
  SceneObject& root = engine.createObject("root");
  root.setActive(false);
  SceneObject& child = engine.createObject("child", &root);
  SceneObject& grandchild = engine.createObject("grandchild", &child);
  probe(root, "root");
  probe(child, "child");
  probe(grandchild, "grandchild");
  child.setActive(false);  // parent inactive: nothing runs, flag kept

  // Only the root wakes here. The child is held back by its own flag, and the grandchild, whose
  // own flag is on, by the child above it.
  root.setActive(true);
  EXPECT_TRUE(root.activeInHierarchy());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_FALSE(grandchild.activeInHierarchy());

  // Down the hierarchy each object finishes awake and enable before its child begins, unlike
  // components of one object, which all awake before the first is enabled.
  child.setActive(true);
  // Switching the root off disables all three, parent first, and leaves the flags of the two below
  // untouched.
  root.setActive(false);
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_THAT(probeLog(), ElementsAre("root:awake", "root:enable", "child:awake", "child:enable",
                                      "grandchild:awake", "grandchild:enable", "root:disable",
                                      "child:disable", "grandchild:disable"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
  SceneObject& off = engine.createObject("off");
  off.setActive(false);
  SceneObject& o = engine.createObject("o");
  o.setActive(false);
  probe(o, "o");
  o.setActive(true);
  // The object's own flag stays on; the inactive parent alone disables it. Detaching enables it
  // again without a second awake.
  o.setParent(&off);
  EXPECT_FALSE(o.activeInHierarchy());
  o.setParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_THAT(probeLog(), ElementsAre("o:awake", "o:enable", "o:disable", "o:enable"));
}

// Activates another object from its own update: the newcomer starts before
// the frame's animation and contacts can reach it, and updates from the next
// frame on.
class Spawner : public Behaviour {
 public:
  // A handle rather than a plain pointer, assigned from the object's address by the test.
  ObjectRef other;
  int frames = 0;
  void update() override {
    // Counting frames limits the activation to the first update, so the second step shows only
    // what the newcomer does by itself.
    if (++frames == 1) other->setActive(true);
  }
};

TEST_F(Lifecycle, ObjectsActivatedDuringUpdateStartThatFrameAndUpdateTheNext) {
  SceneObject& late = engine.createObject("late");
  late.setActive(false);
  probe(late, "late");
  SceneObject& s = engine.createObject("spawner");
  s.addComponent<Spawner>().other = &late;

  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("late:awake", "late:enable", "late:start"));
  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("late:awake", "late:enable", "late:start", "late:update"));
}

// Destroying another object from an update, while the pass walks the list,
// neither skips nor repeats anyone and touches nothing freed.
class Destroyer : public Behaviour {
 public:
  // Empty until the test sets it, so the first frame destroys nothing. Once the victim is gone the
  // handle tests false, which keeps later frames from destroying it twice.
  ObjectRef victim;
  void update() override {
    test::note("destroyer", "update");
    // Immediate destruction runs the victim's disable and destroy inside this call, so both land
    // in the log between this update and the next object's.
    if (victim) engine().destroyImmediate(*victim);
  }
};

TEST_F(Lifecycle, DestroyingOthersDuringTheUpdatePassIsSafe) {
  SceneObject& before = engine.createObject("before");
  probe(before, "before");
  SceneObject& d = engine.createObject("d");
  auto& destroyer = d.addComponent<Destroyer>();
  SceneObject& after = engine.createObject("after");
  probe(after, "after");
  SceneObject& last = engine.createObject("last");
  probe(last, "last");
  // This frame gets awake, enable and start out of the way, so that after the clear the log holds
  // nothing but updates and destruction.
  engine.step(1 / 60.f);
  probeLog().clear();

  // The victim is still ahead in the pass: it must lose its update this frame, while the object
  // after it keeps its own.
  destroyer.victim = &after;
  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("before:update", "destroyer:update", "after:disable",
                                      "after:destroy", "last:update"));
  probeLog().clear();
  // Now the victim lies behind and has already updated. Removing it could shift the rest of the
  // list forward by one, and "last" would be skipped if the pass didn't allow for that.
  destroyer.victim = &before;
  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("before:update", "destroyer:update", "before:disable",
                                      "before:destroy", "last:update"));
  probeLog().clear();
  engine.step(1 / 60.f);
  EXPECT_THAT(probeLog(), ElementsAre("destroyer:update", "last:update"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoStale) {
  SceneObject& o = engine.createObject("o");
  engine.createObject("child", &o);
  probe(o, "o");
  // The handle carries a slot index and a generation, so it can tell that its object is gone even
  // after the slot has a new owner.
  ObjectRef ref = &o;
  engine.destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  engine.step(1 / 60.f);
  EXPECT_FALSE(ref);
  // The child was never destroyed by name; it goes with its parent.
  EXPECT_EQ(engine.findAny("child"), nullptr);
  EXPECT_EQ(probeLog().back(), "o:destroy");

  // The slot is reused with a new generation: the old handle stays dead.
  SceneObject& n = engine.createObject("n");
  EXPECT_EQ(n.id().index, ref.id().index);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, FindsActiveObjectsByTagAndName) {
  SceneObject& a = engine.createObject("a");
  a.setTag("box");
  SceneObject& b = engine.createObject("b");
  b.setTag("box");
  SceneObject& c = engine.createObject("c");
  c.setTag("box");
  c.setActive(false);

  // Lookups by tag, and find by name, see only active objects, while findAny also returns inactive
  // ones. With several matches the first created wins, until it is switched off below.
  EXPECT_EQ(engine.findWithTag("box"), &a);
  EXPECT_EQ(engine.findAllWithTag("box"), (std::vector<SceneObject*>{&a, &b}));
  EXPECT_EQ(engine.findWithTag("Box"), nullptr) << "tags are case-sensitive";
  EXPECT_EQ(engine.find("c"), nullptr);
  EXPECT_EQ(engine.findAny("c"), &c);
  a.setActive(false);
  EXPECT_EQ(engine.findWithTag("box"), &b);
}

class Target : public Behaviour {
 public:
  int hits = 0;
  int last = 0;
  std::string said;
  void Hit() { ++hits; }
  void HitWith(int v) { last = v; }
  void Say(const std::string& s) { said = s; }
  // The names given here are the ones callOperation looks up; a method left out could not be
  // called by name.
  static void reflect(TypeBuilder<Target>& t) {
    t.op("Hit", &Target::Hit).op("HitWith", &Target::HitWith).op("Say", &Target::Say);
  }
};

TEST_F(Lifecycle, OperationsAreCalledByNameWithTheirArgument) {
  registerType<Target>("Target");
  SceneObject& o = engine.createObject("o");
  auto& t = o.addComponent<Target>();
  EXPECT_TRUE(engine.callOperation(o, "Hit"));
  EXPECT_TRUE(engine.callOperation(o, "HitWith", 7));
  EXPECT_TRUE(engine.callOperation(o, "HitWith", 3.0f)) << "a whole float is an int";
  // 2.5 has no exact int value, so the call is refused instead of rounded. The check on "last"
  // below still finds 3, from the 3.0f call, so neither refused call reached the method.
  EXPECT_FALSE(engine.callOperation(o, "HitWith", 2.5f));
  EXPECT_FALSE(engine.callOperation(o, "HitWith", std::string("x")));
  EXPECT_TRUE(engine.callOperation(o, "Say", std::string("hi")));
  EXPECT_FALSE(engine.callOperation(o, "Missing"));
  EXPECT_EQ(t.hits, 1);
  EXPECT_EQ(t.last, 3);
  EXPECT_EQ(t.said, "hi");
}

TEST(FrameTime, IsCappedThenScaled) {
  Engine engine;
  // With 0 a step is not cut into shorter frames: the 2 s step gives one frame of the full capped
  // length, and three steps leave the frame count at 3.
  engine.setLongestFrame(0);
  engine.step(2.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, Time::kMaxFrame);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, Time::kMaxFrame);
  // The scale applies to the capped time: 0.1 s is under the cap, so half speed gives 0.05 s.
  engine.setTimeScale(0.5f);
  engine.step(0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
  engine.setTimeScale(0);
  const double t = engine.time().time;
  engine.step(0.1f);
  EXPECT_EQ(engine.time().deltaTime, 0.0f);
  EXPECT_EQ(engine.time().time, t);
  EXPECT_EQ(engine.time().frameCount, 3u);
}

// A frame longer than 1/60 s of scaled time runs as equal frames of at most
// that; the capped total is kept, and a frozen or short frame stays one.
TEST(FrameTime, LongFramesAreCutIntoEqualShortOnes) {
  // dt is the real time handed to step; scaledTotal is the game time expected after capping and
  // scaling.
  struct Case {
    const char* what;
    float scale, dt;
    std::uint64_t frames;
    double scaledTotal;
  };
  // The 5 s stall is first capped to 1/3 s, and 1/3 s at 1/60 s each makes 20 frames. At 59.94 Hz
  // the frame is only 0.1% over 1/60 s, too little to be worth a second one.
  const Case cases[] = {
      {"a 60 Hz frame stays one", 1, 1.0f / 60, 1, 1.0 / 60},
      {"a 30 Hz frame is two", 1, 1.0f / 30, 2, 1.0 / 30},
      {"a 5 s stall is a third of a second in 20", 1, 5, 20, 1.0 / 3},
      {"at half speed a 30 Hz frame stays one", 0.5f, 1.0f / 30, 1, 1.0 / 60},
      {"at double speed a 60 Hz frame is two", 2, 1.0f / 60, 2, 2.0 / 60},
      {"frozen, a stall is one frame", 0, 5, 1, 0},
      {"a little over 60 Hz stays one", 1, 1.0f / 59.94f, 1, 1.0 / 59.94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    engine.setTimeScale(c.scale);
    std::vector<float> seen;
    // The start hook fires for every short frame, so it collects each delta, whereas the frame
    // hook fires once per step.
    engine.setFrameStartHook([&] { seen.push_back(engine.time().deltaTime); });
    int drawn = 0;
    engine.setFrameHook([&] { ++drawn; });
    engine.step(c.dt);
    EXPECT_EQ(engine.time().frameCount, c.frames);
    EXPECT_EQ(drawn, 1) << "drawn once, after the last of them";
    ASSERT_EQ(seen.size(), c.frames);
    for (const float d : seen) {
      EXPECT_FLOAT_EQ(d, seen.front()) << "equal frames";
      EXPECT_LE(d, Time::kMaxSubFrame * 1.01f) << "within the slack of a 60 Hz frame";
    }
    EXPECT_NEAR(engine.time().time, c.scaledTotal, 1e-6);
  }
}

TEST(RandomSource, RangesAndSeeds) {
  Random a(42), b(42);
  bool sawLo = false, sawHi = false;
  // Five values are possible, 1 to 5, so 20000 draws are ample to meet both ends.
  for (int i = 0; i < 20000; ++i) {
    const int v = a.range(1, 6);
    EXPECT_EQ(v, b.range(1, 6)) << "same seed, same numbers";
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 6) << "the upper end is excluded";
    sawLo |= v == 1;
    sawHi |= v == 5;
  }
  EXPECT_TRUE(sawLo && sawHi);
  // An empty int range yields its lower end.
  EXPECT_EQ(a.range(3, 3), 3);
  // Floats include both ends: the extremes of the generator map onto them.
  EXPECT_EQ(Random::fromBits(0, -2.0f, 2.0f), -2.0f);
  EXPECT_EQ(Random::fromBits(~std::uint64_t(0), -2.0f, 2.0f), 2.0f);
  EXPECT_EQ(Random::fromBits(~std::uint64_t(0), 0.0f, 10.9f), 10.9f);
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(Random(1).range(0, 1000000), Random(1).range(0, 1000000));
  EXPECT_NE(Random(1).range(0, 1000000), Random(2).range(0, 1000000));
  // Seeds differ in their upper bits too.
  const std::uint64_t big = (std::uint64_t(1) << 32) + 1;
  // The two seeds share their lower 32 bits, so a generator that cut its seed to 32 bits would
  // draw the same number for both.
  EXPECT_NE(Random(1).range(0, 1000000), Random(big).range(0, 1000000));
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// A trace that can't be written says so instead of silently losing lines.
TEST(TraceFile, ReportsAWriteThatFailed) {
  Trace trace;
  // /dev/full opens normally but fails each write for lack of space, so the error can only show up
  // after open has succeeded.
  ASSERT_TRUE(trace.open("/dev/full"));
  trace.write("log", {{"message", std::string(10000, 'x')}});
  // Closing comes before the check because buffered data may not reach the device until then.
  trace.close();
  EXPECT_TRUE(trace.failed());

  // The same trace is opened again, so the earlier failure must not carry over to the new file.
  ASSERT_TRUE(trace.open("/dev/null"));
  trace.write("log", {{"message", "fine"}});
  trace.close();
  EXPECT_FALSE(trace.failed());
}

}  // namespace
}  // namespace fl
