/*
 * Runs each module's type registration on the first call; later calls return at once.
 */
#include "engine/content/EngineTypes.h"

namespace fl {

void registerEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerPhysicsTypes();
  registerAnimTypes();
  registerUiTypes();
  registerRenderTypes();
  registerAudioTypes();
}

}  // namespace fl
