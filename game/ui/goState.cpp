/*
 * Content binds the panel's button to "GoState13"; the countdown state is written to the shared
 * GameManager::state first, then the panel goes off.
 */
#include "game/ui/goState.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/run/GameManager.h"

namespace fl::game {

void goState::reflect(TypeBuilder<goState>& t) {
  t.op("GoState13", &goState::GoState13);
}

void goState::GoState13() {
  startCountdownAndClose(object());
}

void goState::startCountdownAndClose(SceneObject& panel) {
  GameManager::state = RunState::StartCountdown;
  panel.setActive(false);
}

}  // namespace fl::game
