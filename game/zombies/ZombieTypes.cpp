#include "game/GameTypes.h"

namespace fl::game {
void registerZombieTypes() {}
void resetZombieStatics() {}
}  // namespace fl::game
