/*
 * Registers chMove by name and clears its static tap count and snowball flag.
 */
#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/character/chMove.h"

namespace fl::game {
void registerCharacterTypes() {
  fl::registerType<chMove>("chMove");
}
void resetCharacterStatics() {
  chMove::resetStatics();
}
}  // namespace fl::game
