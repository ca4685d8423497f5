#include "game/GameTypes.h"

namespace fl::game {
void registerGameTypes() {}
}  // namespace fl::game
