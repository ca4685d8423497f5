#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/run/ContinueButton.h"
#include "game/run/GameManager.h"

namespace fl::game {

void registerRunTypes() {
  registerType<GameManager>("GameManager");
  registerType<ContinueButton>("contiButton");
}

void resetRunStatics() {
  GameManager::resetStatics();
}

}  // namespace fl::game
