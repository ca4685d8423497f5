#include "engine/content/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/ui/CountStart.h"
#include "game/ui/goState.h"
#include "game/ui/score.h"
#include "game/ui/tuto.h"

namespace fl::game {

// The sound player's registration lives with it, in SoundTypes.cpp.
void registerSoundTypes();
void resetSoundStatics();

void registerUiTypes() {
  registerSoundTypes();
  registerType<CountStart>("CountStart");
  registerType<tuto>("tuto");
  registerType<goState>("goState");
  registerType<score>("score");
}

void resetUiStatics() {
  score::resetStatics();
  resetSoundStatics();
}

}  // namespace fl::game
