/*
 * Shows one obstacle picture with its caption when the panel is enabled, and passes the button's
 * press on to TutorialStartButton, so both kinds of tutorial panel start the run through the same
 * code.
 */
#include "game/ui/TutorialPanel.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialStartButton.h"

namespace fl::game {

void TutorialPanel::reflect(TypeBuilder<TutorialPanel>& t) {
  t.field("settuto", &TutorialPanel::obstacle)
      .field("tree", &TutorialPanel::tree)
      .required()
      .field("rock", &TutorialPanel::rock)
      .required()
      .field("snowball", &TutorialPanel::snowball)
      .required()
      .field("texts", &TutorialPanel::texts)
      .required()
      .op("GoState13", &TutorialPanel::GoState13);
}

void TutorialPanel::onEnable() {
  const char* caption = nullptr;
  switch (obstacle) {
    case kTree:
      caption = "a tree!";
      break;
    case kRock:
      caption = "a rock!";
      break;
    case kSnowball:
      caption = "a snowball!";
      break;
    default:
      return;
  }
  // Sets all three pictures, not just the chosen one, so one left on by an earlier activation goes
  // out: with obstacle 2 the rock is on, the tree and the snowball off.
  if (auto* o = tree.get()) o->setActive(obstacle == kTree);
  if (auto* o = rock.get()) o->setActive(obstacle == kRock);
  if (auto* o = snowball.get()) o->setActive(obstacle == kSnowball);
  if (auto* o = texts.get())
    if (auto* label = o->getComponent<Text>()) label->setText(caption);
}

void TutorialPanel::GoState13() {
  TutorialStartButton::startCountdownAndClose(object());
}

}  // namespace fl::game
