#include "game/GameTypes.h"

namespace fl::game {
void registerCharacterTypes() {}
void resetCharacterStatics() {}
}  // namespace fl::game
