#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDB.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/CountStart.h"
#include "game/ui/PauseGame.h"
#include "tests/game/TestRun.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

using Phase = PauseGame::Phase;

// The pause with its panel, HUD button, resume count, quit panel and the
// run's countdown; the run state says whether the skier rides.
struct Rig {
  static constexpr float kDt = 1.0f / 60.0f;
  Engine engine;
  TestRun testRun{engine};
  ContentDB db;
  SceneObject *panel, *button, *count, *quit, *runCount;
  CountStart* run = nullptr;
  PauseGame* pause = nullptr;

  Rig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    SceneDesc other;
    other.name = "start";
    db.scenes["start"] = other;
    engine.setContent(&db);
    panel = &engine.createObject("panel");
    panel->setActive(false);
    button = &engine.createObject("button");
    count = &engine.createObject("count");
    count->addComponent<Text>();
    count->setActive(false);
    quit = &engine.createObject("quit");
    quit->setActive(false);
    runCount = &engine.createObject("runCount");
    runCount->setActive(false);
    runCount->addComponent<Text>();
    run = &runCount->addComponent<CountStart>();
    pause = &engine.createObject("pause").addComponent<PauseGame>();
    pause->panel = panel;
    pause->button = button;
    pause->count = count;
    pause->quitPanel = quit;
    pause->runCount = runCount;
  }
  void showRunCount(int go) {
    run->SetGo(go);
    runCount->setActive(true);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  std::string shown() const { return count->getComponent<Text>()->text(); }
};

TEST(Pause, FreezesGameTimeAndCountsThreeSecondsOfRealTimeBackIn) {
  Rig r;
  liveRun().state = RunState::Running;
  r.step(10);
  const double before = r.engine.time().time;
  r.pause->Pause();
  const double frozen = r.engine.time().time;
  EXPECT_EQ(frozen, before);
  r.step(600);
  EXPECT_EQ(r.engine.time().time, frozen);
  EXPECT_TRUE(r.panel->activeSelf());
  EXPECT_FALSE(r.button->activeSelf());
  EXPECT_EQ(liveRun().state, RunState::Running) << "the run state is never touched";

  r.pause->Resume();
  EXPECT_FALSE(r.panel->activeSelf());
  EXPECT_TRUE(r.count->activeSelf());
  EXPECT_EQ(r.shown(), "3");
  r.step(61);
  EXPECT_EQ(r.shown(), "2");
  r.step(60);
  EXPECT_EQ(r.shown(), "1");
  EXPECT_EQ(r.engine.time().time, frozen) << "the count is on real time";
  r.step(60);
  EXPECT_EQ(r.pause->phase(), Phase::Playing);
  EXPECT_EQ(r.engine.time().timeScale, 1.0f);
  EXPECT_FALSE(r.count->activeSelf());
  EXPECT_TRUE(r.button->activeSelf());
  r.step();
  EXPECT_GT(r.engine.time().time, frozen);
  EXPECT_EQ(liveRun().state, RunState::Running);
}

TEST(Pause, EveryWayInPausesARideAndOnlyResumeLeaves) {
  {
    SCOPED_TRACE("the window losing the player");
    Rig r;
    liveRun().state = RunState::Running;
    r.engine.input().pushFocusLost();
    r.step();
    EXPECT_EQ(r.pause->phase(), Phase::Paused);
  }
  {
    SCOPED_TRACE("the quit panel: the game waits for the answer");
    Rig r;
    liveRun().state = RunState::Running;
    r.quit->setActive(true);
    r.step();
    EXPECT_EQ(r.pause->phase(), Phase::Paused);
    r.quit->setActive(false);  // "No"
    r.step(30);
    EXPECT_EQ(r.pause->phase(), Phase::Paused) << "No leaves the pause panel up";
    EXPECT_TRUE(r.panel->activeSelf());
  }
  {
    SCOPED_TRACE("a second pause, and one during the count");
    Rig r;
    liveRun().state = RunState::Running;
    r.engine.setTimeScale(0.5f);
    r.pause->Pause();
    r.pause->Pause();
    r.pause->Resume();
    r.step(30);
    r.pause->Pause();
    EXPECT_FALSE(r.count->activeSelf());
    EXPECT_TRUE(r.panel->activeSelf());
    r.pause->Resume();
    r.step(200);
    EXPECT_EQ(r.engine.time().timeScale, 0.5f) << "the scale from before the first pause";
    r.pause->Resume();
    EXPECT_EQ(r.pause->phase(), Phase::Playing) << "resume without a pause does nothing";
  }
}

// What the quit panel and a lost window do depends on what stands under
// them: a ride in play (moving, or its own count running towards moving) is
// paused, so that closing the quit panel leaves the pause panel up; anywhere
// else the quit panel only holds time still until it closes, and a lost
// window leaves alone a game that has nothing left to run.
TEST(Pause, WhatTheQuitPanelAndALostWindowDoDependsOnTheRide) {
  struct Case {
    const char* what;
    int state;
    int count;  // the run's countdown showing, of this kind; 0: none
    bool quitPauses, focusPauses;
  };
  const Case cases[] = {
      {"riding", RunState::Running, 0, true, true},
      {"the start count", RunState::Idle, CountStart::kGoRun, true, true},
      {"the resume count", RunState::Idle, CountStart::kGoResume, true, true},
      {"the continue offer's red count", RunState::Idle, CountStart::kGoGameOver, false, true},
      {"a finished game", RunState::Idle, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Rig r;
      liveRun().state = c.state;
      if (c.count) r.showRunCount(c.count);
      r.quit->setActive(true);
      r.step();
      EXPECT_EQ(r.pause->phase() == Phase::Paused, c.quitPauses);
      EXPECT_EQ(r.panel->activeSelf(), c.quitPauses);
      const double t = r.engine.time().time;
      r.step(30);
      EXPECT_EQ(r.engine.time().time, t) << "nothing moves under the question";
      r.quit->setActive(false);
      r.step(2);
      EXPECT_EQ(r.engine.time().time > t, !c.quitPauses)
          << "closed, it lets go unless it paused the ride";
    }
    {
      Rig r;
      liveRun().state = c.state;
      if (c.count) r.showRunCount(c.count);
      r.engine.input().pushFocusLost();
      r.step();
      EXPECT_EQ(r.pause->phase() == Phase::Paused, c.focusPauses);
    }
  }
}

// One count at a time: only a moving ride takes the 3-2-1 back in; over the
// run's own countdown (or a panel) the resume gives the time back at once and
// that count picks up where it froze.
TEST(Pause, OnlyAMovingRideCountsBackIn) {
  {
    SCOPED_TRACE("paused in the start count");
    Rig r;
    liveRun().state = RunState::Idle;
    r.showRunCount(CountStart::kGoRun);
    r.run->tick();
    r.pause->Pause();
    r.step(30);
    r.pause->Resume();
    EXPECT_FALSE(r.count->activeSelf()) << "no second count over the run's own";
    r.step();
    EXPECT_EQ(r.pause->phase(), Phase::Playing);
    EXPECT_EQ(r.engine.time().timeScale, 1.0f);
    EXPECT_EQ(r.run->count(), 2) << "the run's count stands where it froze";
  }
  {
    SCOPED_TRACE("riding");
    Rig r;
    liveRun().state = RunState::Running;
    r.pause->Pause();
    r.pause->Resume();
    EXPECT_TRUE(r.count->activeSelf());
    r.step(90);
    EXPECT_EQ(r.pause->phase(), Phase::Resuming);
  }
}

TEST(Pause, LeavingTheSceneWhilePausedGivesTheTimeBack) {
  Rig r;
  fl::test::TraceCapture trace(r.engine.trace());
  r.pause->Pause();
  r.step();
  ASSERT_EQ(r.engine.time().timeScale, 0.0f);
  r.engine.scenes().load("start");
  r.step();
  EXPECT_EQ(r.engine.time().timeScale, 1.0f);
  // The single "pause" entry shows that giving the time back on a scene change is not logged as a
  // resume.
  std::vector<std::string> ops;
  for (const auto& e : trace.events("pause")) ops.push_back(e["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"pause"}));
}

}  // namespace
}  // namespace fl::game
