#include "engine/content/EngineTypes.h"

namespace fl {
void registerAnimTypes() {}
}  // namespace fl
