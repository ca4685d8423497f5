#include "game/GameTypes.h"

namespace fl::game {

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerRunTypes();
  registerSkierTypes();
  registerZombieTypes();
  registerCourseTypes();
  registerUiTypes();
  registerServiceTypes();
}

void resetGameStatics() {
  resetRunStatics();
  resetSkierStatics();
  resetZombieStatics();
  resetCourseStatics();
  resetUiStatics();
  resetServiceStatics();
}

}  // namespace fl::game
