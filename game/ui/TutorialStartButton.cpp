/*
 * Starts the run countdown from a tutorial panel's button; the work sits in a static function that
 * takes the panel, so TutorialPanel can call it for its own object.
 */
#include "game/ui/TutorialStartButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void TutorialStartButton::reflect(TypeBuilder<TutorialStartButton>& t) {
  t.op("GoState13", &TutorialStartButton::GoState13);
}

void TutorialStartButton::GoState13() {
  startCountdownAndClose(object());
}

void TutorialStartButton::startCountdownAndClose(SceneObject& panel) {
  if (auto* run = panel.world().service<RunContext>()) run->state = RunState::StartCountdown;
  // Closes the panel even when there is no RunContext to take the state.
  panel.setActive(false);
}

}  // namespace fl::game
