/*
 * Gives named operations that move the run on by writing GameManager::state, a static shared with
 * the rest of the game. Nothing here checks the current state, so a call overwrites whatever was
 * set before.
 */
#include "game/ui/aniend.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/run/GameManager.h"

namespace fl::game {

void aniend::reflect(TypeBuilder<aniend>& t) {
  t.op("contipanelend", &aniend::contipanelend)
      .op("Goverpanelend", &aniend::Goverpanelend)
      .op("Clearpanelend", &aniend::Clearpanelend)
      .op("SelfDestroy", &aniend::SelfDestroy);
}

void aniend::contipanelend() {
  GameManager::state = RunState::ContinueLapsed;
}

void aniend::Goverpanelend() {
  GameManager::state = RunState::RecordResult;
}

// Ends in the same state as Goverpanelend().
void aniend::Clearpanelend() {
  GameManager::state = RunState::RecordResult;
}

void aniend::SelfDestroy() {
  // Only switches the object off; it still exists and can be activated again.
  object().setActive(false);
}

}  // namespace fl::game
