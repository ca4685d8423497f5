// The energy drain: a thousandth of the bar every tenth of a second while a
// zombie holds the skier or a snowball traps it, ending the run when the bar
// runs out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

constexpr float kDt = 1 / 60.0f;

class Energy : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    engine.setLogToStderr(false);
    barObj = &engine.createObject("mpbar");
    // A scale of 0.1 is a full bar; each drain step takes 0.001 of it, which gives a hundred
    // steps.
    barObj->setLocalScale({0.1f, 1, 1});
    barAnim = &barObj->addComponent<Animator>();
    barAnim->setController(parseAnimatorController(nlohmann::json::parse(R"({
      "default": "energybaridle",
      "states": {
        "energybaridle": { "end": "hold", "clip": { "length": 0.01 } },
        "energybardown": { "end": "loop", "clip": { "length": 0.5 } } }
    })"),
                                                   "energybar.json"));
    chObj = &engine.createObject("ch");
    // Inactive until the bar and the effect are set and the run is in the Running state, so the
    // skier wakes with them in place.
    chObj->setActive(false);
    fx = &engine.createObject("holdfx", chObj);
    ch = &chObj->addComponent<Skier>();
    ch->bar = barObj;
    ch->holdEffect = fx;
    liveRun().state = RunState::Running;
    chObj->setActive(true);
    engine.step(kDt);
  }

  float bar() const { return barObj->localScale().x; }
  /// Starts the drain and steps until it writes a run state; the game time
  /// from the start to that write.
  double drainToTheEnd(const std::function<void(double)>& during = {}) {
    // Measured in game time, with a limit of 30 s so that a drain that never ends fails the test
    // instead of hanging it. The during callback runs after every step, the last one included, and
    // may change the bar.
    const double t0 = engine.time().time;
    ch->startRoutine("EnergyDown");
    while (liveRun().state == RunState::Running && engine.time().time - t0 < 30) {
      engine.step(kDt);
      if (during) during(engine.time().time - t0);
    }
    return engine.time().time - t0;
  }

  Engine engine;

  TestRun testRun{engine};
  SceneObject *barObj, *chObj, *fx;
  Animator* barAnim;
  Skier* ch;
};

TEST_F(Energy, AFullBarLastsAHundredStepsThenTheRunIsDown) {
  bool drained = false;
  // The draining animation shows only while the drain runs, so it has to be watched for during the
  // steps; by the end the bar is idle again.
  const double t = drainToTheEnd(
      [&](double) { drained = drained || barAnim->currentState() == "energybardown"; });
  EXPECT_TRUE(drained);
  EXPECT_EQ(liveRun().state, RunState::CharacterDown);
  // Steps at 0, 0.1, ... 9.9 s: the hundredth is the first below 0.
  EXPECT_GE(t, 9.9 - 1e-6);
  EXPECT_LT(t, 9.9 + 2 * kDt);
  EXPECT_LT(bar(), 0.0f);
  // No more than one step of 0.001 past empty, so the drain stopped at the first value below 0.
  EXPECT_GT(bar(), -0.001f) << "just below 0";
  EXPECT_EQ(barObj->localScale().y, 1.0f);
  EXPECT_EQ(barAnim->currentState(), "energybaridle");
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(ch->runningRoutines(), 0) << "the descent ends with it";
  EXPECT_FALSE(ch->move);
}

TEST_F(Energy, InsideASnowballTheEmptyBarEndsTheRunAtOnce) {
  liveRun().trapped = true;
  // A tenth of a full bar, about ten steps, keeps the test short.
  barObj->setLocalScale({0.01f, 1, 1});
  drainToTheEnd();
  EXPECT_EQ(liveRun().state, RunState::GameOver);
}

TEST_F(Energy, AHitDuringTheDrainTakesItsShareAndTheDrainGoesOnFromThere) {
  bool hit = false;
  const double t = drainToTheEnd([&](double since) {
    if (!hit && since >= 2) {
      // Takes 0.02, worth twenty steps or 2 s, so the end comes near 7.9 s instead of 9.9. A drain
      // that kept its own copy of the level would undo the hit.
      barObj->setLocalScale({bar() - 0.02f, 1, 1});
      hit = true;
    }
  });
  EXPECT_EQ(liveRun().state, RunState::CharacterDown);
  EXPECT_NEAR(t, 9.9 - 2, 0.15) << "twenty steps fewer";
}

TEST_F(Energy, FreeingTheSkierStopsTheDrainAndKeepsTheLevel) {
  ch->held = true;
  ch->startRoutine("EnergyDown");
  for (int i = 0; i < 60; ++i) engine.step(kDt);
  // Ends the hold after about a second of draining. The level must then stay exactly the same for
  // two more seconds, while the skier's MonsterMove routine keeps running.
  ch->endHoldForRestart();
  const float level = bar();
  EXPECT_LT(level, 0.1f);
  for (int i = 0; i < 120; ++i) engine.step(kDt);
  EXPECT_EQ(bar(), level);
  EXPECT_EQ(barAnim->currentState(), "energybaridle");
  EXPECT_EQ(liveRun().state, RunState::Running);
  EXPECT_EQ(ch->runningRoutines("EnergyDown"), 0);
  EXPECT_EQ(ch->runningRoutines("MonsterMove"), 1) << "the ride goes on";
}

}  // namespace
}  // namespace fl::game
