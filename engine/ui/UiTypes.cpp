#include "engine/content/EngineTypes.h"

namespace fl {
void registerUiTypes() {}
}  // namespace fl
