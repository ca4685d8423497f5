/*
 * Drives a PauseGame component in a small engine and checks that a pause works through the time
 * scale and leaves the run state alone. The tests enter a pause by direct call, by lost focus or
 * by the quit panel, then step the engine and compare the scaled clock, the phase, and the panel,
 * button and count objects. Building the rig resets the game's statics, so a run state set by one
 * test doesn't leak into the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDB.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/PauseGame.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

using Phase = PauseGame::Phase;

// The pause with its panel, HUD button, resume count and quit panel; a
// behaviour that counts game time stands in for the ride.
struct Rig {
  static constexpr float kDt = 1.0f / 60.0f;
  Engine engine;
  ContentDB db;
  SceneObject *panel, *button, *count, *quit;
  PauseGame* pause = nullptr;

  Rig() {
    registerGameTypes();
    resetGameStatics();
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
    pause = &engine.createObject("pause").addComponent<PauseGame>();
    pause->panel = panel;
    pause->button = button;
    pause->count = count;
    pause->quitPanel = quit;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  std::string shown() const { return count->getComponent<Text>()->text(); }
};

TEST(Pause, FreezesGameTimeAndCountsThreeSecondsOfRealTimeBackIn) {
  Rig r;
  GameManager::state = RunState::Running;
  r.step(10);
  const double before = r.engine.time().time;
  r.pause->Pause();
  const double frozen = r.engine.time().time;
  EXPECT_EQ(frozen, before);
  // These 600 frames are ten seconds of real time. At a time scale of zero none of it reaches the
  // scaled clock, so the comparison can be exact.
  r.step(600);
  EXPECT_EQ(r.engine.time().time, frozen);
  EXPECT_TRUE(r.panel->activeSelf());
  EXPECT_FALSE(r.button->activeSelf());
  EXPECT_EQ(GameManager::state, RunState::Running) << "the run state is never touched";

  r.pause->Resume();
  EXPECT_FALSE(r.panel->activeSelf());
  EXPECT_TRUE(r.count->activeSelf());
  EXPECT_EQ(r.shown(), "3");
  // One frame more than a second, so that rounding in the summed frame times can't leave the count
  // just short of its change. The next two steps add a full second each and keep that margin: 61,
  // 121 and 181 frames.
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
  EXPECT_EQ(GameManager::state, RunState::Running);
}

TEST(Pause, EveryWayInPausesAndOnlyResumeLeaves) {
  {
    SCOPED_TRACE("the window losing the player");
    Rig r;
    r.engine.input().pushFocusLost();
    r.step();
    EXPECT_EQ(r.pause->phase(), Phase::Paused);
  }
  {
    SCOPED_TRACE("the quit panel: the game waits for the answer");
    Rig r;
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
    // A scale other than 1 shows that the saved value comes back. If the repeated pause saved the
    // scale again, it would store 0 and the game would stay frozen after the count.
    r.engine.setTimeScale(0.5f);
    r.pause->Pause();
    r.pause->Pause();
    r.pause->Resume();
    // Half a second, so the next pause lands inside the three-second count and has to cancel it.
    r.step(30);
    r.pause->Pause();
    EXPECT_FALSE(r.count->activeSelf());
    EXPECT_TRUE(r.panel->activeSelf());
    r.pause->Resume();
    // The count takes 180 frames; 200 are enough to finish it.
    r.step(200);
    EXPECT_EQ(r.engine.time().timeScale, 0.5f) << "the scale from before the first pause";
    r.pause->Resume();
    EXPECT_EQ(r.pause->phase(), Phase::Playing) << "resume without a pause does nothing";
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
