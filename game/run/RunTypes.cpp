#include "engine/content/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"

namespace fl::game {

void registerRunTypes() {
  registerType<GameManager>("GameManager");
}

void resetRunStatics() {
  GameManager::resetStatics();
}

}  // namespace fl::game
