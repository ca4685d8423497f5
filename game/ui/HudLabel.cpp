#include "game/ui/HudLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/course/GiftCounter.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"

namespace fl::game {

void HudLabel::reflect(TypeBuilder<HudLabel>& t) {
  t.op("Destroy", &HudLabel::Destroy);
}

void HudLabel::start() {
  text = object().getComponent<Text>();
  textname = object().name();
}

void HudLabel::update() {
  if (!text) return;
  using GM = GameManager;
  const std::string& n = textname;
  if (n == "TextTopScore") {
    text->setText("Stage:" + std::to_string(GM::attemptStage) + "/100");
  } else if (n == "TextTouchC") {
    text->setText(std::to_string(Skier::tapsToBreakFree));
  } else if (n == "TextRecordLineCount") {
    text->setText("-" + std::to_string(GM::house));
  } else if (n == "TextNewRecordsc") {
    text->setText(std::to_string(GM::house));
  } else if (n == "TextGiftBox") {
    const GiftCounter* counter = world().service<GiftCounter>();
    const int arrived = counter ? counter->arrived : 0;
    text->setText(arrived < GM::giftboxcount
                      ? std::to_string(arrived) + "/" + std::to_string(GM::giftboxcount)
                      : std::string("OK!"));
  } else if (n == "TextHouse") {
    text->setText(GM::house != 0 ? std::to_string(GM::house) : std::string());
  } else if (n == "TextStageTitle") {
    text->setText("Stage " + std::to_string(GM::stage));
  } else if (n == "TextStageTitleClear") {
    text->setText("Stage " + std::to_string(GM::stage - 1));
  } else if (n == "TextGiftBoxCount") {
    text->setText("+" + std::to_string(GM::giftboxcount));
  }
}

void HudLabel::Destroy() {
  object().setActive(false);
}

}  // namespace fl::game
