/*
 * Drives coroutine routines through a real engine and checks when they start, resume and end.
 * Behaviours append to logs as their routines advance, and each engine step moves frames and game
 * time on, so a log shows both timing and order. The tests cover waits, stopping by name or all at
 * once, deactivation, order across behaviours, stops nested inside destruction, and heap use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CountingNew.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

class Walker : public Behaviour {
 public:
  std::vector<std::string> log;
  int steps = 0;
  bool stopSelfOnSecondStep = false;

  // Counts only resumptions, since the increment follows the wait: the start call logs but leaves
  // steps at 0. It has no end of its own and runs until stopped.
  Routine Walk() {
    log.push_back("walk:first");
    for (;;) {
      co_await nextFrame();
      ++steps;
      log.push_back("walk:" + std::to_string(steps));
      if (stopSelfOnSecondStep && steps == 2) {
        stopAllRoutines();
        log.push_back("walk:after-stop");
      }
    }
  }
  Routine Timer() {
    log.push_back("timer:start");
    co_await wait(1.0f);
    log.push_back("timer:1s");
    co_await wait(0.5f);
    log.push_back("timer:1.5s");
  }
  Routine Tagged(std::string name) {
    log.push_back(name + ":start");
    co_await nextFrame();
    log.push_back(name + ":frame");
    co_await endOfFrame();
    log.push_back(name + ":end");
  }
  static void reflect(TypeBuilder<Walker>& t) {
    t.routine("Walk", &Walker::Walk).routine("Timer", &Walker::Timer);
  }
};

class Routines : public ::testing::Test {
 protected:
  // Registered before the members below attach a Walker.
  bool registered = (registerType<Walker>("Walker"), true);
  // Must stay above obj and w, which are references into it and are initialised in declaration
  // order.
  Engine engine;
  SceneObject& obj = engine.createObject("o");
  Walker& w = obj.addComponent<Walker>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
  w.startRoutine("Walk");
  EXPECT_THAT(w.log, ElementsAre("walk:first"));
  engine.step(0.01f);
  engine.step(0.01f);
  EXPECT_EQ(w.steps, 2);
}

TEST_F(Routines, WaitsCountScaledGameTimeAndFreezeAtScaleZero) {
  w.startRoutine("Timer");
  // Nine steps give 0.9 s, just short of the 1 s wait, so a single step after the freeze completes
  // it.
  for (int i = 0; i < 9; ++i) engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start"));
  engine.setTimeScale(0);
  for (int i = 0; i < 50; ++i) engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start")) << "frozen at time scale 0";
  engine.setTimeScale(1);
  engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start", "timer:1s"));
  engine.setTimeScale(2);
  // At scale 2 each step adds 0.2 s, so the 0.5 s wait ends on the third step, at 0.6 s.
  for (int i = 0; i < 3; ++i) engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start", "timer:1s", "timer:1.5s"));
  EXPECT_EQ(w.runningRoutines(), 0) << "a finished routine is gone";
}

TEST_F(Routines, StopByNameEndsEveryInstanceUnderThatName) {
  w.startRoutine("Walk");
  w.startRoutine("Walk");
  w.startRoutine("Timer");
  EXPECT_EQ(w.runningRoutines("Walk"), 2);
  w.stopRoutine("Walk");
  EXPECT_EQ(w.runningRoutines("Walk"), 0);
  EXPECT_EQ(w.runningRoutines("Timer"), 1);
  engine.step(0.01f);
  EXPECT_EQ(w.steps, 0);
}

TEST_F(Routines, ARoutineThatStopsItsOwnBehaviourFinishesTheStepAndNeverResumes) {
  w.stopSelfOnSecondStep = true;
  w.startRoutine("Walk");
  for (int i = 0; i < 5; ++i) engine.step(0.01f);
  EXPECT_THAT(w.log, ElementsAre("walk:first", "walk:1", "walk:2", "walk:after-stop"));
}

TEST_F(Routines, DeactivationEndsEveryRoutineAndReactivationDoesNotRevive) {
  w.startRoutine("Walk");
  w.startRoutine("Timer");
  obj.setActive(false);
  EXPECT_EQ(w.runningRoutines(), 0);
  obj.setActive(true);
  engine.step(2.0f);
  EXPECT_EQ(w.steps, 0);
  // The object is active again here, so only the unknown name can cause the refusal; below, the
  // name is known and only the inactive object can.
  EXPECT_FALSE(w.startRoutine("Missing")) << "unknown names start nothing";
  obj.setActive(false);
  EXPECT_FALSE(w.startRoutine("Walk")) << "an inactive object starts nothing";
}

// Routines of different behaviours write into one log, so the order across
// behaviours is what is checked.
class Logger : public Behaviour {
 public:
  static inline std::vector<std::string> log;
  // The name is taken by value because the coroutine reads it after the starting call has
  // returned; a reference to the temporary argument would dangle.
  Routine Steps(std::string name) {
    log.push_back(name + ":start");
    co_await nextFrame();
    log.push_back(name + ":frame");
    co_await endOfFrame();
    log.push_back(name + ":end");
    co_await wait(0.5f);
    log.push_back(name + ":later");
  }
};

TEST_F(Routines, ResumeInStartOrderAcrossBehavioursAndEndOfFrameAfterTheFrame) {
  Logger::log.clear();
  Logger& a = engine.createObject("a").addComponent<Logger>();
  Logger& b = engine.createObject("b").addComponent<Logger>();
  // The starts alternate between behaviours and begin with the one created last, so resuming by
  // creation order or grouped by behaviour would give a different log.
  b.startRoutine(b.Steps("b1"));
  a.startRoutine(a.Steps("a1"));
  b.startRoutine(b.Steps("b2"));
  engine.step(0.01f);
  // The 0.5 s wait begins at the end of the first frame; 0.3 s is too little and 0.6 s is enough.
  engine.step(0.3f);
  engine.step(0.3f);
  EXPECT_THAT(Logger::log,
              ElementsAre("b1:start", "a1:start", "b2:start", "b1:frame", "a1:frame", "b2:frame",
                          "b1:end", "a1:end", "b2:end", "b1:later", "a1:later", "b2:later"));
}

// A routine whose local, when destroyed, stops more routines: the stop walks
// a list that the destruction changes.
struct StopsOnDestroy {
  Behaviour* owner;
  ~StopsOnDestroy() {
    if (owner) owner->stopRoutine("Walk");
  }
};

class Guarded : public Behaviour {
 public:
  Routine Guard() {
    // Lives in the coroutine's frame. The loop never ends, so its destructor runs only when the
    // routine is destroyed, by a stop for instance.
    StopsOnDestroy guard{this};
    for (;;) co_await nextFrame();
  }
};

TEST_F(Routines, StoppingSurvivesRoutinesThatStopOthersAsTheyAreDestroyed) {
  Guarded& g = engine.createObject("g").addComponent<Guarded>();
  g.startRoutine(g.Guard(), "Guard");
  g.startRoutine(g.Guard(), "Guard");
  // Sits between guards, so destroying an earlier one removes this entry while stopAllRoutines is
  // still at work.
  g.startRoutine(w.Walk(), "Walk");  // owned by g, named like the one the guard stops
  g.startRoutine(g.Guard(), "Guard");
  EXPECT_EQ(g.runningRoutines(), 4);
  g.stopAllRoutines();
  EXPECT_EQ(g.runningRoutines(), 0);
  engine.step(0.01f);
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(Routines, StartingAndRunningRoutinesAllocatesNothingOnceWarm) {
  // Warm-up uses the same load of eight routines as the measured rounds, so storage that gets
  // reused has already reached its size.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 8; ++i) w.startRoutine("Walk");
    engine.step(0.01f);
    w.stopAllRoutines();
  }
  w.log.clear();
  // Growth of the log would count as allocation. The measured rounds add 16 entries each, 1600 in
  // all, which fits.
  w.log.reserve(4096);
  const std::size_t before = test::heapAllocations();
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < 8; ++i) w.startRoutine("Walk");
    engine.step(0.01f);
    w.stopAllRoutines();
  }
  EXPECT_EQ(test::heapAllocations(), before);
}

}  // namespace
}  // namespace fl
