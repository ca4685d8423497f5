#include "game/GameTypes.h"

namespace fl::game {
void registerCourseTypes() {}
void resetCourseStatics() {}
}  // namespace fl::game
