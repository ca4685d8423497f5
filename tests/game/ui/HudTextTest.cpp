/*
 * Checks that a HudLabel picks its text by the name of its object and refills the Text beside it
 * on each engine step while active. The values come from the live run, the gift counter service
 * and the stored settings, so a test sets those up first, then steps once and reads the label. A
 * name the label doesn't know leaves the text alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/shared/GiftCounter.h"
#include "game/skier/Skier.h"
#include "game/ui/HudLabel.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

// Gifts arrived at the live world's counter.
void arrived(int n) {
  // Needs a live engine with a GiftCounter already set as its service.
  World::current()->service<GiftCounter>()->arrived = n;
}

// The live engine's stored settings.
Settings& stored() {
  // The cast holds because the current world in these tests is the Engine the test has just built.
  return static_cast<Engine*>(World::current())->settings();
}

TEST(HudText, LabelNameChoosesTheText) {
  struct Case {
    const char* name;
    // Kept as a function because it reaches for the live world, which doesn't exist yet when the
    // table is built.
    std::function<void()> arrange;
    const char* text;
  };
  // The rows also fix the edges: gifts at or past the goal read "OK!", 412.7 m is cut to 412
  // rather than rounded, the clear title shows one less than `stage`, and a best that was never
  // stored counts as stage 1.
  const Case cases[] = {
      // The attempt's stage: a clear has already advanced `stage`.
      {"TextTopScore", [] { liveRun().stage = 13, liveRun().attemptStage = 12; }, "Stage: 12/100"},
      {"TextTouchC", [] { liveRun().tapsToFree = 7; }, "7"},
      {"TextGiftBox", [] { liveRun().giftGoal = 5; }, "0/5"},
      {"TextGiftBox", [] { liveRun().giftGoal = 5, arrived(4); }, "4/5"},
      {"TextGiftBox", [] { liveRun().giftGoal = 5, arrived(5); }, "OK!"},
      {"TextGiftBox", [] { liveRun().giftGoal = 5, arrived(6); }, "OK!"},
      {"TextStageTitle", [] { liveRun().stage = 12; }, "Stage 12"},
      {"TextStageTitleClear", [] { liveRun().stage = 1; }, "Stage 0"},
      {"TextGiftBoxCount", [] { liveRun().giftGoal = 12; }, "+12"},
      // The game-over panel: how far this attempt got, and the stored best.
      {"TextGameOverRun", [] { liveRun().gifts = 4, liveRun().distance = 412.7f; },
       "Gifts 4   412 m"},
      {"TextGameOverBest", [] { stored().setInt("topstage", 17); }, "Best: Stage 17"},
      {"TextGameOverBest", [] {}, "Best: Stage 1"},
      {"TextStagetitle", [] { liveRun().stage = 12; }, "editor"},  // names match exactly
      {"Other", [] {}, "editor"},
  };
  registerGameTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row keeps one row's values out of the next: the stored best of 17 must
    // not show in the row after it, which expects 1.
    Engine engine;
    TestRun run(engine);
    GiftCounter gifts;
    engine.setService(&gifts);
    SceneObject& o = engine.createObject(c.name);
    auto& label = o.addComponent<Text>();
    // A marker that survives only if the label writes nothing.
    label.setText("editor");
    o.addComponent<HudLabel>();
    c.arrange();
    engine.step(1 / 60.f);
    EXPECT_EQ(label.text(), c.text);
  }
}

TEST(HudText, LabelFollowsTheValueEveryFrameButOnlyWhileActive) {
  registerGameTypes();
  Engine engine;
  TestRun run(engine);
  GiftCounter gifts;
  engine.setService(&gifts);
  SceneObject& o = engine.createObject("TextGiftBox");
  auto& label = o.addComponent<Text>();
  o.addComponent<HudLabel>();
  liveRun().giftGoal = 3;
  engine.step(1 / 60.f);
  gifts.arrived = 1;
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "1/3");
  o.setActive(false);
  // Changed while the label is off: the text stays at 1/3, and the first step after it is switched
  // on catches up to 2/3.
  gifts.arrived = 2;
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "1/3");
  o.setActive(true);
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "2/3");
}

}  // namespace
}  // namespace fl::game
