#include "engine/content/EngineTypes.h"

namespace fl {
void registerRenderTypes() {}
}  // namespace fl
