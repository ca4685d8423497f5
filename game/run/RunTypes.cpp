/*
 * Makes the run's two behaviours known to the type registry by name and clears GameManager's
 * static state on request.
 */
#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/run/contiButton.h"

namespace fl::game {

void registerRunTypes() {
  registerType<GameManager>("GameManager");
  registerType<contiButton>("contiButton");
}

void resetRunStatics() {
  GameManager::resetStatics();
}

}  // namespace fl::game
