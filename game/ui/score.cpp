/*
 * Drives the HUD labels with one behaviour: the name of the object it sits on decides which
 * counter it prints. start() caches the Text and the name, and each update() compares that name
 * and rewrites the text from the current counters. A name that matches no branch leaves the text
 * alone.
 */
#include "game/ui/score.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/character/chMove.h"
#include "game/run/GameManager.h"

namespace fl::game {

void score::reflect(TypeBuilder<score>& t) {
  t.op("Destroy", &score::Destroy);
}

void score::resetStatics() {
  giftc = 0;
}

void score::start() {
  text = object().getComponent<Text>();
  textname = object().name();
}

void score::update() {
  if (!text) return;
  using GM = GameManager;
  const std::string& n = textname;
  if (n == "TextTopScore") {
    text->setText("Stage:" + std::to_string(GM::attemptStage) + "/100");
  } else if (n == "TextTouchC") {
    text->setText(std::to_string(chMove::touchfast));
  } else if (n == "TextRecordLineCount") {
    text->setText("-" + std::to_string(GM::house));
  } else if (n == "TextNewRecordsc") {
    text->setText(std::to_string(GM::house));
  } else if (n == "TextGiftBox") {
    // With 2 of 5 boxes it prints "2/5", and from 5 on "OK!". A target of 0 gives "OK!" at once,
    // since 0 < 0 is false.
    text->setText(giftc < GM::giftboxcount
                      ? std::to_string(giftc) + "/" + std::to_string(GM::giftboxcount)
                      : std::string("OK!"));
  } else if (n == "TextHouse") {
    text->setText(GM::house != 0 ? std::to_string(GM::house) : std::string());
  } else if (n == "TextStageTitle") {
    text->setText("Stage " + std::to_string(GM::stage));
  } else if (n == "TextStageTitleClear") {
    // Names the stage before the current one: with stage at 8 it prints "Stage 7".
    text->setText("Stage " + std::to_string(GM::stage - 1));
  } else if (n == "TextGiftBoxCount") {
    text->setText("+" + std::to_string(GM::giftboxcount));
  }
}

void score::Destroy() {
  object().setActive(false);
}

}  // namespace fl::game
