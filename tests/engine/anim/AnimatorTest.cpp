/*
 * Runs Animators inside a real Engine and checks the pose, the current state and the event calls
 * after a known number of steps. The fixture builds a small object tree, animate() parses a
 * controller and puts an Animator on its root, and run() moves the engine forward. Events land on
 * a probe that writes down the frame number with each call, so the expected strings pin both the
 * order and the frame. Component types have to be registered before the fixture adds its first
 * component.
 */
#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "FakeFieldReader.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace test {
// The static is initialised by the first call and later calls do nothing, so each suite that needs
// the types can call this without knowing whether another suite already did. The cast to void
// keeps the compiler from warning about an unused variable.
void registerAnimTestTypes() {
  // Once per program: re-registering replaces the TypeInfo live components point at.
  static const bool done = [] {
    registerAnimTypes();
    registerType<AnimProbe>("AnimProbe");
    return true;
  }();
  (void)done;
}
}  // namespace test

namespace {

using nlohmann::json;
using test::AnimProbe;

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and a
// frame count of zero, and its first step is frame 1 in the probe's records.
class AnimatorTest : public ::testing::Test {
 protected:
  // Runs before the first fixture object exists, and therefore before the probe member is added to
  // the skier.
  static void SetUpTestSuite() { test::registerAnimTestTypes(); }
  AnimatorTest() {
    engine.setLogToStderr(false);
    // These steps are long on purpose, to cross events or edges within one
    // frame (as a 60 Hz frame can too); the engine's cutting of long frames
    // into short ones is tested on its own.
    engine.setLongestFrame(0);
  }

  /// The animated object "Skier" with a probe, children Body/Arm and Shadow.
  Animator& animate(const char* controller) {
    // The skier is already active when the Animator joins it, so the default state starts without
    // a call to play(). Tests that load fields from content deactivate the object first instead.
    auto c = parseAnimatorController(json::parse(controller), "content/anim/test.json");
    auto& a = skier.addComponent<Animator>();
    a.setController(c);
    return a;
  }
  // The default step of 0.125 s is exact in binary, so eight steps add up to exactly one second
  // and events or clip ends are hit on the frame one expects. dt is the time before the engine's
  // time scale is applied.
  void run(int frames, float dt = 0.125f) {
    for (int i = 0; i < frames; ++i) engine.step(dt);
  }

  // Declaration order matters: members are initialised from top to bottom, each object needs its
  // parent, and all of them need the engine. The references point at objects the engine created
  // for them.
  Engine engine;
  SceneObject& skier = engine.createObject("Skier");
  SceneObject& body = engine.createObject("Body", &skier);
  SceneObject& arm = engine.createObject("Arm", &body);
  SceneObject& shadow = engine.createObject("Shadow", &skier);
  // Sits on the animated object itself, which is where events without a target are sent.
  AnimProbe& probe = skier.addComponent<AnimProbe>();
};

// The tracks of "run" last one second, so expected values are easy to work out: position.x is four
// times the clip time. "other" has a single key, which makes it plain to see when it has taken
// over.
const char* kPose = R"({
  "default": "run",
  "states": {
    "run": {"end": "hold", "clip": {"length": 1, "tracks": [
      {"property": "position.x", "keys": [[0, 0], [1, 4]]},
      {"property": "rotation.z", "keys": [[0, 0], [1, 90]]},
      {"property": "scale.y", "keys": [[0, 1], [1, 3]]},
      {"path": "Body/Arm", "property": "position.y", "keys": [[0, 0], [1, -2]]},
      {"path": "Shadow", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"property": "tag", "keys": [[0, "ch"], [0.5, "chbig"]]}
    ]}},
    "other": {"clip": {"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 9]]}]}}
  }
})";

TEST_F(AnimatorTest, ClipPosesTransformChildActiveFlagAndTag) {
  animate(kPose);
  run(2);  // t = 0.25
  EXPECT_FLOAT_EQ(skier.localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(skier.localEuler().z, 22.5f);
  // Scale starts from 1 rather than 0, so a quarter of the way to 3 is 1.5.
  EXPECT_FLOAT_EQ(skier.localScale().y, 1.5f);
  EXPECT_FLOAT_EQ(arm.localPosition().y, -0.5f);
  EXPECT_TRUE(shadow.activeSelf());
  EXPECT_EQ(skier.tag(), "ch");

  run(4);  // t = 0.75
  EXPECT_FLOAT_EQ(skier.localPosition().x, 3.0f);
  // Flags and tags switch at their key at 0.5 instead of blending, so both have changed by now.
  EXPECT_FALSE(shadow.activeSelf());
  EXPECT_FALSE(shadow.activeInHierarchy());
  EXPECT_EQ(skier.tag(), "chbig");
  // Body itself is untouched by its child's track.
  EXPECT_EQ(body.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(AnimatorTest, LoopHoldAndNextAtTheClipEnd) {
  const char* modes = R"({
    "default": "loop",
    "clips": {"ramp": {"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]}},
    "states": {
      "loop": {"clip": "ramp", "end": "loop"},
      "hold": {"clip": "ramp", "end": "hold"},
      "next": {"clip": "ramp", "next": "after"},
      "after": {"clip": {"length": 2, "tracks": [{"property": "position.x", "keys": [[0, 10], [2, 12]]}]},
                "end": "hold", "speed": 2}
    }
  })";
  // The expected stateTime is in clip seconds, after the state's speed has been applied: the 0.25
  // s that "next" leaves over becomes 0.5 in "after", and position.x is 10.5 there. A loop starts
  // again from the leftover, and a hold stops its time at the clip length.
  struct Case {
    const char* state;
    float x;  // after 1.25 s
    const char* current;
    float stateTime;
  } cases[] = {
      {"loop", 0.25f, "loop", 0.25f},
      {"hold", 1.0f, "hold", 1.0f},
      // 0.25 s left over, played at the next state's double speed.
      {"next", 10.5f, "after", 0.5f},
  };
  Animator& a = animate(modes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Playing a state starts it from zero, so one Animator can serve all the rows. The row "next"
    // has to stay last, because the check after the loop carries on from "after".
    a.play(c.state);
    run(10);
    EXPECT_FLOAT_EQ(skier.localPosition().x, c.x);
    EXPECT_EQ(a.currentState(), c.current);
    EXPECT_FLOAT_EQ(a.stateTime(), c.stateTime);
  }
  // The hold of "after" keeps its last pose however long it sits.
  run(40);
  // Forty more steps are 5 s, or 10 clip seconds at double speed, far beyond the clip's length of
  // 2.
  EXPECT_FLOAT_EQ(skier.localPosition().x, 12.0f);
  EXPECT_EQ(a.currentState(), "after");
}

// Has events at both edges of the loop: "Say" at the very end and "Mark" at the very start fall on
// the same moment when the clip wraps, and both must be called, the end first.
const char* kEvents = R"({
  "default": "beat",
  "states": {"beat": {"end": "loop", "clip": {"length": 1, "events": [
    {"time": 0, "op": "Mark"},
    {"time": 0.25, "op": "Hit", "arg": 3},
    {"time": 0.5, "op": "Scale", "arg": 1.5},
    {"time": 0.75, "op": "Flag", "arg": true},
    {"time": 1, "op": "Say", "arg": "end"}
  ]}}}
})";

TEST_F(AnimatorTest, EventsFireOncePerPassWithTheirArguments) {
  // Each row covers the same clip with a different step. With 0.3125 s the clip time reaches
  // 0.3125, 0.625, 0.9375 and 1.25, so the fourth frame fires "Say", wraps, and fires "Mark" and
  // also "Hit", which lies exactly at the 0.25 left over. In the last row a step is 0.25 times 4,
  // one full second: frame 1 ends on the wrap with "Mark" already called, and frame 2 must not
  // call it a second time at its start.
  struct Case {
    const char* what;
    float dt;
    float timeScale;
    int frames;
    std::vector<std::string> calls;
  } cases[] = {
      {"small steps over two passes",
       0.125f,
       1,
       16,
       {"1:Mark", "2:Hit 3", "4:Scale 1.50", "6:Flag true", "8:Say end", "8:Mark", "10:Hit 3",
        "12:Scale 1.50", "14:Flag true", "16:Say end", "16:Mark"}},
      {"steps that jump past events and the wrap",
       0.3125f,
       1,
       4,
       {"1:Mark", "1:Hit 3", "2:Scale 1.50", "3:Flag true", "4:Say end", "4:Mark", "4:Hit 3"}},
      {"a whole pass in one step",
       0.25f,
       4,
       2,
       {"1:Mark", "1:Hit 3", "1:Scale 1.50", "1:Flag true", "1:Say end", "1:Mark", "2:Hit 3",
        "2:Scale 1.50", "2:Flag true", "2:Say end", "2:Mark"}},
  };
  Animator& a = animate(kEvents);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The probe prefixes each call with the frame number, so the count has to begin at zero again
    // for every row.
    engine.time().frameCount = 0;
    engine.setTimeScale(c.timeScale);
    probe.calls.clear();
    // Calling play() fires nothing by itself; the event at time 0 is called in the next step,
    // hence "1:Mark" and not "0:Mark".
    a.play("beat");
    run(c.frames, c.dt);
    EXPECT_EQ(probe.calls, c.calls);
  }
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessOnUnscaledTime) {
  Animator& a = animate(kPose);
  engine.setTimeScale(0);
  run(4);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 0.0f);
  // The time scale is still zero here, so the half second of movement, from 0 to 2, comes from
  // unscaled time alone.
  a.setUnscaledTime(true);
  run(4);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 2.0f);
}

TEST_F(AnimatorTest, DisabledOrStoppedFreezesThePoseAndFiresNothing) {
  const char* moveAndBeat = R"({
    "default": "beat",
    "states": {"beat": {"end": "loop", "clip": {"length": 1,
      "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
      "events": [{"time": 0, "op": "Mark"}, {"time": 0.5, "op": "Hit", "arg": 1}]}}}
  })";
  Animator& a = animate(moveAndBeat);
  run(2);  // t = 0.25
  ASSERT_EQ(probe.calls, std::vector<std::string>{"1:Mark"});

  // Frames 3 to 10 pass while the Animator is disabled, and the pose stays where frame 2 left it,
  // at 1.
  a.setEnabled(false);
  run(8);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 1.0f);
  EXPECT_EQ(probe.calls.size(), 1u);
  // Enabling again starts the default state over, like an activation.
  a.setEnabled(true);
  run(1);
  // One step into a fresh pass gives 0.5. Had the old pass gone on from 0.25, this would be 1.5
  // and no "Mark" would have been called.
  EXPECT_FLOAT_EQ(skier.localPosition().x, 0.5f);
  EXPECT_EQ(probe.calls.back(), "11:Mark");

  // Unlike disabling, stopping leaves the Animator enabled but idle until something calls play().
  // Frames 12 to 19 pass here, so the restart is heard on frame 20.
  a.stop();
  run(8);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 0.5f);
  EXPECT_EQ(probe.calls.size(), 2u);
  EXPECT_FALSE(a.isPlaying());
  a.play("beat");
  run(1);
  EXPECT_EQ(probe.calls.back(), "20:Mark");
}

TEST_F(AnimatorTest, RebindRestoresTheFirstPoseAndTheDefaultState) {
  // Set before the Animator is added and different from the engine's starting values, so the
  // checks below can tell a restored pose from a plain reset to zero.
  skier.setLocalPosition({7, 1, 0});
  skier.setTag("Untagged");
  arm.setLocalPosition({0, 5, 0});
  Animator& a = animate(kPose);
  run(6);
  a.play("other");
  run(1);
  ASSERT_FLOAT_EQ(skier.localPosition().x, 9.0f);
  // "other" has no track for Shadow, so the flag that "run" switched off stays off after the
  // change of state. That leaves rebind() something to undo outside the current clip.
  ASSERT_FALSE(shadow.activeSelf());

  // Takes effect at once, without a step: everything the controller's tracks touch goes back,
  // including the arm and the tag that the current state doesn't animate.
  a.rebind();
  EXPECT_EQ(skier.localPosition(), (Vec3{7, 1, 0}));
  EXPECT_EQ(skier.localEuler(), (Vec3{0, 0, 0}));
  EXPECT_EQ(skier.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(arm.localPosition(), (Vec3{0, 5, 0}));
  EXPECT_TRUE(shadow.activeSelf());
  EXPECT_EQ(skier.tag(), "Untagged");
  EXPECT_EQ(a.currentState(), "run");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  run(2);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 1.0f);
}

TEST_F(AnimatorTest, ActivationRestartsTheDefaultState) {
  Animator& a = animate(kEvents);
  run(3);
  a.play("beat");
  run(1);
  skier.setActive(false);
  // An inactive object's Animator leaves the system altogether, so it costs nothing per frame.
  EXPECT_EQ(engine.animation().animatorCount(), 0u);
  run(4);
  probe.calls.clear();
  skier.setActive(true);
  // Activation alone selects the default state at time zero; its first event still waits for the
  // next step, which is frame 9 after the eight already run.
  EXPECT_EQ(a.currentState(), "beat");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  run(2);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"9:Mark", "10:Hit 3"}));
}

TEST_F(AnimatorTest, PlayRestartsAndIgnoresUnknownStates) {
  Animator& a = animate(kPose);
  run(4);
  a.play("run");
  // Playing the state that is already running starts it over instead of being ignored; it was at
  // 0.5 before the call.
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  // An unknown name neither throws nor stops the Animator; the current state simply stays.
  a.play("jump");
  EXPECT_EQ(a.currentState(), "run");
  // Scene buttons reach it by operation name.
  EXPECT_TRUE(engine.callOperation(skier, "Play", OpArg{std::string("other")}));
  EXPECT_EQ(a.currentState(), "other");
}

TEST_F(AnimatorTest, HandlerThatDeactivatesStopsTheRestOfTheStep) {
  animate(R"({"default": "a", "states": {"a": {"end": "loop", "clip": {"length": 1,
    "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
    "events": [{"time": 0.25, "op": "Hide"}, {"time": 0.5, "op": "Hit", "arg": 1}]}}}})");
  // A scale of 4 turns the 0.25 s step into one second, so both events and the loop's end fall
  // into a single frame and the handler acts in the middle of it.
  engine.setTimeScale(4);
  run(1, 0.25f);  // one step across both events
  EXPECT_EQ(probe.calls, std::vector<std::string>{"1:Hide"});
  EXPECT_FALSE(skier.activeInHierarchy());
  EXPECT_FLOAT_EQ(skier.localPosition().x, 0.0f);  // no pose after it went away
  EXPECT_EQ(engine.animation().animatorCount(), 0u);
}

TEST_F(AnimatorTest, HandlerThatPlaysAnotherStateStartsItCleanly) {
  Animator& a = animate(R"({"default": "a", "states": {
    "a": {"end": "loop", "clip": {"length": 1, "events": [
      {"time": 0.25, "op": "Go", "arg": "b"}, {"time": 0.5, "op": "Hit", "arg": 1}]}},
    "b": {"end": "hold", "clip": {"length": 1,
      "tracks": [{"property": "position.x", "keys": [[0, 5], [1, 6]]}],
      "events": [{"time": 0, "op": "Mark"}, {"time": 0.25, "op": "Hit", "arg": 2}]}}}})");
  engine.setTimeScale(4);
  run(1, 0.25f);
  // The rest of the step is dropped and not played in "b". Of the one second, 0.75 s remained
  // after the event; carried over, it would have put the object at 5.75 and called "Mark" in frame
  // 1. This differs from a "next" state, which does take over the time left.
  EXPECT_EQ(a.currentState(), "b");
  EXPECT_FLOAT_EQ(skier.localPosition().x, 5.0f);  // b posed at its start
  EXPECT_EQ(probe.calls, std::vector<std::string>{"1:Go b"});
  engine.setTimeScale(1);
  run(2);
  // At normal speed "b" reaches 0.125 in frame 2 and 0.25 in frame 3, so its event at time 0 is
  // called once, on its first real step.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"1:Go b", "2:Mark", "3:Hit 2"}));
}

TEST_F(AnimatorTest, StopFromAHandlerKeepsThePose) {
  Animator& a = animate(R"({"default": "a", "states": {"a": {"end": "loop", "clip": {"length": 1,
    "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
    "events": [{"time": 0.5, "op": "Halt"}, {"time": 0.75, "op": "Hit", "arg": 1}]}}}})");
  run(2);
  EXPECT_FLOAT_EQ(skier.localPosition().x, 1.0f);
  run(4);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(probe.calls, std::vector<std::string>{"4:Halt"});
  // The stop comes in frame 4, before that frame is posed, so the object keeps the pose of frame
  // 3: 0.375 s times 4 is 1.5, not the 2 that belongs to the event's time.
  EXPECT_FLOAT_EQ(skier.localPosition().x, 1.5f);
}

TEST_F(AnimatorTest, ZeroLengthStatesChainInOneStep) {
  // None of the clips gives a length, and their latest key or event is at 0, so each one is over
  // as soon as it starts. "a" and "b" hand on without using any time, and one step runs through to
  // "c". If "c" then wrapped like a normal loop, it would use up no time either and the step could
  // never finish.
  Animator& a = animate(R"({"default": "a", "states": {
    "a": {"next": "b", "clip": {"events": [{"time": 0, "op": "Hit", "arg": 1}]}},
    "b": {"next": "c", "clip": {"events": [{"time": 0, "op": "Hit", "arg": 2}]}},
    "c": {"end": "loop", "clip": {"tracks": [{"property": "tag", "keys": [[0, "done"]]}],
          "events": [{"time": 0, "op": "Hit", "arg": 3}]}}}})");
  run(3);
  EXPECT_EQ(a.currentState(), "c");
  EXPECT_EQ(skier.tag(), "done");
  // A zero-length loop holds: its events fire once.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"1:Hit 1", "1:Hit 2", "1:Hit 3"}));
}

// First's pose switches Next (later in the list) off and Later on in the
// middle of a step; neither runs in that step, and Later starts in the next.
TEST_F(AnimatorTest, PoseThatTogglesOtherAnimatorsIsSafeMidStep) {
  // Moves its object by 0.5 per step, so the position tells how many steps an Animator has really
  // taken.
  auto mover = parseAnimatorController(json::parse(R"({"default": "a", "states": {"a": {
    "end": "loop", "clip": {"length": 1,
    "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}]}}}})"),
                                       "content/anim/mover.json");
  auto toggler = parseAnimatorController(json::parse(R"({"default": "a", "states": {"a": {"clip": {
    "length": 1,
    "tracks": [{"path": "Next", "property": "active", "keys": [[0, true], [0.25, false]]},
               {"path": "Later", "property": "active", "keys": [[0, false], [0.25, true]]}]}}}})"),
                                         "content/anim/toggler.json");
  SceneObject& first = engine.createObject("First");
  SceneObject& next = engine.createObject("Next", &first);
  SceneObject& later = engine.createObject("Later", &first);
  // Switched off before it gets an Animator, so that it is not yet running when the first step
  // begins.
  later.setActive(false);
  // First gets its Animator ahead of the other two, which puts it before them in the step.
  first.addComponent<Animator>().setController(toggler);
  next.addComponent<Animator>().setController(mover);
  later.addComponent<Animator>().setController(mover);

  run(1);
  EXPECT_FLOAT_EQ(next.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(later.localPosition().x, 0.0f);
  run(1);
  EXPECT_FALSE(next.activeSelf());
  EXPECT_TRUE(later.activeInHierarchy());
  // Next took one step before it was switched off in this one. Later is active by now but hasn't
  // moved, since it joined in the middle of the step.
  EXPECT_FLOAT_EQ(next.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(later.localPosition().x, 0.0f);
  run(1);
  EXPECT_FLOAT_EQ(next.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(later.localPosition().x, 0.5f);
  // First and Later remain; Next left when the pose switched it off.
  EXPECT_EQ(engine.animation().animatorCount(), 2u);
}

TEST_F(AnimatorTest, EveryModuleRegisteredForAPropertyGetsTheValue) {
  // Static because the registered functions have no captures and can be kept beyond this test,
  // when ordinary locals would be gone.
  static float seenByRenderer = 0, seenByUi = 0;
  registerAnimProperty("test.tint", AnimValueKind::Float,
                       [](SceneObject&, const AnimValue& v) { seenByRenderer = v.number; });
  registerAnimProperty("test.tint", AnimValueKind::Float,
                       [](SceneObject&, const AnimValue& v) { seenByUi = v.number; });
  // A second registration adds another receiver, but it has to agree on the kind, because the
  // parser reads a track's keys by it.
  EXPECT_THROW(registerAnimProperty("test.tint", AnimValueKind::Bool, {}), std::logic_error);
  animate(R"({"default": "a", "states": {"a": {"clip": {"length": 1, "tracks": [
    {"property": "test.tint", "keys": [[0, 0], [1, 8]]}]}}}})");
  run(2);
  EXPECT_FLOAT_EQ(seenByRenderer, 2.0f);
  EXPECT_FLOAT_EQ(seenByUi, 2.0f);
}

TEST_F(AnimatorTest, FieldsFromContentChooseTheControllerAndEnabledFlag) {
  test::FakeFieldReader r;
  r.db.controllers["beat"] = parseAnimatorController(json::parse(kEvents), "anim/beat.json");
  const TypeInfo* type = TypeRegistry::global().find("Animator");
  ASSERT_NE(type, nullptr);
  // Content is loaded the way a scene does it: attach while inactive, read the fields, then
  // activate. The Animator thus sees its controller and its enabled flag before it starts.
  skier.setActive(false);
  auto& a = static_cast<Animator&>(skier.attach(type->create(), type));
  type->field("controller")->read(a, json("beat"), r);
  type->field("enabled")->read(a, json(false), r);
  // A failed lookup throws, and the controller read earlier is still in place when the object is
  // activated below.
  EXPECT_THROW(type->field("controller")->read(a, json("drum"), r), ContentError);
  skier.setActive(true);
  // The default state is chosen on activation even though the component is disabled; it just isn't
  // stepped, so four frames pass without a call.
  EXPECT_EQ(a.currentState(), "beat");
  run(4);
  EXPECT_TRUE(probe.calls.empty());
  a.setEnabled(true);
  run(1);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"5:Mark"});
}

// An event may call another object of the scene, named as a button names its
// targets; the others still call the animated object.
TEST_F(AnimatorTest, AnEventWithATargetCallsThatObjectOnly) {
  SceneObject& manager = engine.createObject("Manager");
  AnimProbe& heard = manager.addComponent<AnimProbe>();
  test::FakeFieldReader r;
  // Lets the fake reader find the object by name when the field is read, which is when the event's
  // target is looked up.
  r.objects["Manager"] = &manager;
  r.db.controllers["panel"] = parseAnimatorController(json::parse(R"({
    "default": "open",
    "states": {"open": {"end": "loop", "clip": {"length": 1, "events": [
      {"time": 0.25, "target": "Manager", "op": "Hit", "arg": 2},
      {"time": 0.5, "op": "Mark"}
    ]}}}
  })"),
                                                      "anim/panel.json");
  const TypeInfo* type = TypeRegistry::global().find("Animator");
  skier.setActive(false);
  auto& a = static_cast<Animator&>(skier.attach(type->create(), type));
  type->field("controller")->read(a, json("panel"), r);
  // The fake reader puts the target's name in front of the operation, so "ManagerHit:int" was
  // asked of Manager and "Mark:none" of the animated object.
  EXPECT_EQ(r.required, (std::vector<std::string>{"ManagerHit:int", "Mark:none"}))
      << "the content check asks the target for its operation";
  skier.setActive(true);
  run(4);
  EXPECT_EQ(heard.calls, std::vector<std::string>{"2:Hit 2"});
  EXPECT_EQ(probe.calls, std::vector<std::string>{"4:Mark"});

  // A target that is gone hears nothing; the rest of the clip plays on.
  engine.destroy(manager);
  // Frames 5 to 12 cover the next pass. "Hit" would be due in frame 10 and is dropped, while
  // "Mark" still comes in frame 12. The probe on Manager went away with its object, so its record
  // must not be read after this point.
  run(8);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"4:Mark", "12:Mark"}));
}

}  // namespace
}  // namespace fl
