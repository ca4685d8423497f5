#include "game/GameTypes.h"

namespace fl::game {

void registerGameTypes() {
  // The type registry is the process's, not a world's: the first call fills
  // it and every later one (a test per world) finds it filled.
  static const bool registered = [] {
    registerRunTypes();
    registerSkierTypes();
    registerZombieTypes();
    registerCourseTypes();
    registerUiTypes();
    registerServiceTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace fl::game
