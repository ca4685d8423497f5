#include "engine/content/TypeBuilder.h"
#include "game/ui/SEmanager.h"
#include "game/ui/panelSE.h"

namespace fl::game {

// Called from registerUiTypes(); the sound player's static is reset with the
// other UI statics through resetSoundStatics().
void registerSoundTypes() {
  fl::registerType<SEmanager>("SEmanager");
  fl::registerType<panelSE>("panelSE");
}

void resetSoundStatics() {
  SEmanager::resetStatics();
}

}  // namespace fl::game
