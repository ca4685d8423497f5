#include "game/GameTypes.h"

namespace fl::game {
void registerUiTypes() {}
void resetUiStatics() {}
}  // namespace fl::game
