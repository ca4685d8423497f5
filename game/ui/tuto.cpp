/*
 * Activation reads settuto once and sets up the pictures and caption from it, so settuto has to be
 * set while the panel is still inactive. The button shares its action with goState.
 */
#include "game/ui/tuto.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/ui/goState.h"

namespace fl::game {

void tuto::reflect(TypeBuilder<tuto>& t) {
  t.field("settuto", &tuto::settuto)
      .field("tree", &tuto::tree)
      .required()
      .field("rock", &tuto::rock)
      .required()
      .field("snowball", &tuto::snowball)
      .required()
      .field("texts", &tuto::texts)
      .required()
      .op("GoState13", &tuto::GoState13);
}

void tuto::onEnable() {
  const char* caption = nullptr;
  // An unknown number returns before any object is touched.
  switch (settuto) {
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
  // Each picture is set on or off, so one left on by an earlier activation is cleared: 2 hides the
  // tree, shows the rock and hides the snowball.
  if (auto* o = tree.get()) o->setActive(settuto == kTree);
  if (auto* o = rock.get()) o->setActive(settuto == kRock);
  if (auto* o = snowball.get()) o->setActive(settuto == kSnowball);
  if (auto* o = texts.get())
    if (auto* label = o->getComponent<Text>()) label->setText(caption);
}

void tuto::GoState13() {
  goState::startCountdownAndClose(object());
}

}  // namespace fl::game
