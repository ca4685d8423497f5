#include "engine/content/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/StageManager.h"
#include "game/run/GameManager.h"

namespace fl::game {

void registerRunTypes() {
  registerType<GameManager>("GameManager");
  // The stage layout is driven entirely by the run's position, so it
  // registers with the run controller.
  registerType<StageManager>("StageManager");
}

void resetRunStatics() {
  GameManager::resetStatics();
}

}  // namespace fl::game
