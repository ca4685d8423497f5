#include "game/ui/goState.h"

#include "engine/content/TypeBuilder.h"
#include "game/run/GameManager.h"

namespace fl::game {

void goState::reflect(TypeBuilder<goState>& t) {
  t.op("GoState13", &goState::GoState13);
}

void goState::GoState13() {
  GameManager::state = 13;
  object().setActive(false);
}

}  // namespace fl::game
