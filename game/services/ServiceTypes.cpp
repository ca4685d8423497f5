#include "game/GameTypes.h"

namespace fl::game {
void registerServiceTypes() {}
}  // namespace fl::game
