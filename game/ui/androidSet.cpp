/*
 * Polls the back key every update and opens the quit panel on a press; quitting itself happens
 * only through the separate AppExit operation.
 */
#include "game/ui/androidSet.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "game/services/HouseAdCard.h"
#include "platform/Platform.h"

namespace fl::game {

void androidSet::reflect(TypeBuilder<androidSet>& t) {
  t.field("AppOver", &androidSet::AppOver).required().op("AppExit", &androidSet::AppExit);
}

void androidSet::update() {
  if (!engine().input().backDown() || !Platform::current().hasBackKey()) return;
  // Leaves the press to the advert card, so one press does not also open the quit panel behind it.
  if (HouseAdCard::holdsBackKey()) return;
  if (auto* o = AppOver.get()) o->setActive(true);
}

void androidSet::AppExit() {
  Platform::current().quit();
}

}  // namespace fl::game
