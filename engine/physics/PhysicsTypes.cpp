#include "engine/content/EngineTypes.h"

namespace fl {
void registerPhysicsTypes() {}
}  // namespace fl
