#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

class Walker : public Behaviour {
 public:
  std::vector<std::string> log;
  int steps = 0;
  bool stopSelfOnSecondStep = false;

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
  for (int i = 0; i < 9; ++i) engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start"));
  engine.setTimeScale(0);
  for (int i = 0; i < 50; ++i) engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start")) << "frozen at time scale 0";
  engine.setTimeScale(1);
  engine.step(0.1f);
  EXPECT_THAT(w.log, ElementsAre("timer:start", "timer:1s"));
  engine.setTimeScale(2);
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
  EXPECT_FALSE(w.startRoutine("Missing")) << "unknown names start nothing";
  obj.setActive(false);
  EXPECT_FALSE(w.startRoutine("Walk")) << "an inactive object starts nothing";
}

TEST_F(Routines, ResumeInStartOrderAndEndOfFrameAfterTheFrame) {
  Walker& other = engine.createObject("p").addComponent<Walker>();
  std::vector<std::string> order;
  w.startRoutine(w.Tagged("a"), "a");
  other.startRoutine(other.Tagged("b"), "b");
  w.startRoutine(w.Tagged("c"), "c");
  engine.step(0.01f);
  EXPECT_THAT(w.log, ElementsAre("a:start", "c:start", "a:frame", "c:frame", "a:end", "c:end"));
  EXPECT_THAT(other.log, ElementsAre("b:start", "b:frame", "b:end"));
}

TEST_F(Routines, StartingRoutinesAllocatesNothingOnceWarm) {
  for (int i = 0; i < 8; ++i) w.startRoutine("Walk");
  w.stopAllRoutines();
  const std::size_t before = RoutineFramePool::heapAllocations();
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < 8; ++i) w.startRoutine("Walk");
    engine.step(0.01f);
    w.stopAllRoutines();
  }
  EXPECT_EQ(RoutineFramePool::heapAllocations(), before);
}

}  // namespace
}  // namespace fl
