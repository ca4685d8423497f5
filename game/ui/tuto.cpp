#include "game/ui/tuto.h"

#include "engine/content/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/run/GameManager.h"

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
  switch (settuto) {
    case 1:
      caption = "a tree!";
      break;
    case 2:
      caption = "a rock!";
      break;
    case 3:
      caption = "a snowball!";
      break;
    default:
      return;
  }
  if (auto* o = tree.get()) o->setActive(settuto == 1);
  if (auto* o = rock.get()) o->setActive(settuto == 2);
  if (auto* o = snowball.get()) o->setActive(settuto == 3);
  if (auto* o = texts.get())
    if (auto* label = o->getComponent<Text>()) label->setText(caption);
}

void tuto::GoState13() {
  GameManager::state = 13;
  object().setActive(false);
}

}  // namespace fl::game
