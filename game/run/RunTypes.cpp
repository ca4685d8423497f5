#include "game/GameTypes.h"

namespace fl::game {
void registerRunTypes() {}
void resetRunStatics() {}
}  // namespace fl::game
