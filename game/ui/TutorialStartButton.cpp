#include "game/ui/TutorialStartButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/run/GameManager.h"

namespace fl::game {

void TutorialStartButton::reflect(TypeBuilder<TutorialStartButton>& t) {
  t.op("GoState13", &TutorialStartButton::GoState13);
}

void TutorialStartButton::GoState13() {
  startCountdownAndClose(object());
}

void TutorialStartButton::startCountdownAndClose(SceneObject& panel) {
  GameManager::state = RunState::StartCountdown;
  panel.setActive(false);
}

}  // namespace fl::game
