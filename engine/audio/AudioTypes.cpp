#include "engine/content/EngineTypes.h"

namespace fl {
void registerAudioTypes() {}
}  // namespace fl
