/*
 * Fills a text from the run's shared values, picking the format by the object's name. start()
 * caches the Text and the name; update() compares that name with the known ones in turn and writes
 * the matching text. Without a Text or a RunContext it writes nothing, so the last text stays.
 */
#include "game/ui/HudLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/shared/GiftCounter.h"
#include "game/shared/RunContext.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

void HudLabel::reflect(TypeBuilder<HudLabel>& t) {
  t.op("Destroy", &HudLabel::Destroy);
}

void HudLabel::start() {
  text = object().getComponent<Text>();
  // This is a copy, so renaming the object later doesn't change what the label shows.
  textname = object().name();
}

void HudLabel::update() {
  if (!text) return;
  const RunContext* run = world().service<RunContext>();
  if (!run) return;
  const std::string& n = textname;
  if (n == "TextTopScore") {
    text->setText("Stage: " + std::to_string(run->attemptStage) + "/100");
  } else if (n == "TextTouchC") {
    text->setText(std::to_string(run->tapsToFree));
  } else if (n == "TextGiftBox") {
    // A missing counter reads as 0 arrived, so the goal still shows.
    const GiftCounter* counter = world().service<GiftCounter>();
    const int arrived = counter ? counter->arrived : 0;
    // With a goal of 10, 9 arrived gives "9/10", and 10 or more gives "OK!".
    text->setText(arrived < run->giftGoal
                      ? std::to_string(arrived) + "/" + std::to_string(run->giftGoal)
                      : std::string("OK!"));
  } else if (n == "TextStageTitle") {
    text->setText("Stage " + std::to_string(run->stage));
  } else if (n == "TextStageTitleClear") {
    // Shows the stage before run->stage: when that is 8, the label reads "Stage 7".
    text->setText("Stage " + std::to_string(run->stage - 1));
  } else if (n == "TextGiftBoxCount") {
    text->setText("+" + std::to_string(run->giftGoal));
  } else if (n == "TextGameOverRun") {
    // How far the attempt got, in the units the player can picture.
    text->setText("Gifts " + std::to_string(run->gifts) + "   " +
                  std::to_string(static_cast<int>(run->distance)) + " m");
  } else if (n == "TextGameOverBest") {
    // The best stage comes from the settings, yet this label too waits for a RunContext because of
    // the return above.
    text->setText("Best: Stage " +
                  std::to_string(readStored(engine().settings(), stored::kTopStage)));
  }
}

void HudLabel::Destroy() {
  object().setActive(false);
}

}  // namespace fl::game
