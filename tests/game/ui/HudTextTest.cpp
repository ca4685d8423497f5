#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/course/GiftCounter.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/HudLabel.h"

namespace fl::game {
namespace {

// Gifts arrived at the live world's counter.
void arrived(int n) {
  World::current()->service<GiftCounter>()->arrived = n;
}

TEST(HudText, LabelNameChoosesTheText) {
  using GM = GameManager;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* text;
  };
  const Case cases[] = {
      // The attempt's stage: a clear has already advanced `stage`.
      {"TextTopScore", [] { GM::stage = 13, GM::attemptStage = 12; }, "Stage:12/100"},
      {"TextTouchC", [] { Skier::tapsToBreakFree = 7; }, "7"},
      {"TextRecordLineCount", [] {}, "-0"},
      {"TextNewRecordsc", [] {}, "0"},
      {"TextGiftBox", [] { GM::giftboxcount = 5; }, "0/5"},
      {"TextGiftBox", [] { GM::giftboxcount = 5, arrived(4); }, "4/5"},
      {"TextGiftBox", [] { GM::giftboxcount = 5, arrived(5); }, "OK!"},
      {"TextGiftBox", [] { GM::giftboxcount = 5, arrived(6); }, "OK!"},
      {"TextHouse", [] {}, ""},
      {"TextHouse", [] { GM::house = 3; }, "3"},
      {"TextStageTitle", [] { GM::stage = 12; }, "Stage 12"},
      {"TextStageTitleClear", [] { GM::stage = 1; }, "Stage 0"},
      {"TextGiftBoxCount", [] { GM::giftboxcount = 12; }, "+12"},
      {"TextStagetitle", [] { GM::stage = 12; }, "editor"},  // names match exactly
      {"Other", [] {}, "editor"},
  };
  registerGameTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGameStatics();
    Engine engine;
    GiftCounter gifts;
    engine.setService(&gifts);
    SceneObject& o = engine.createObject(c.name);
    auto& label = o.addComponent<Text>();
    label.setText("editor");
    o.addComponent<HudLabel>();
    c.arrange();
    engine.step(1 / 60.f);
    EXPECT_EQ(label.text(), c.text);
  }
}

TEST(HudText, LabelFollowsTheValueEveryFrameButOnlyWhileActive) {
  registerGameTypes();
  resetGameStatics();
  Engine engine;
  GiftCounter gifts;
  engine.setService(&gifts);
  SceneObject& o = engine.createObject("TextGiftBox");
  auto& label = o.addComponent<Text>();
  o.addComponent<HudLabel>();
  GameManager::giftboxcount = 3;
  engine.step(1 / 60.f);
  gifts.arrived = 1;
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "1/3");
  o.setActive(false);
  gifts.arrived = 2;
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "1/3");
  o.setActive(true);
  engine.step(1 / 60.f);
  EXPECT_EQ(label.text(), "2/3");
}

}  // namespace
}  // namespace fl::game
