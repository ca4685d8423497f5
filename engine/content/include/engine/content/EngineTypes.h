#pragma once
// Every built-in component type of the engine. Each module registers its own
// (declared in its <Module>Types.h); content loading registers them all.
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace fl {
/// Registers every built-in component type of the engine (colliders,
/// animators, UI, renderers, audio) with the type registry. Idempotent.
void registerEngineTypes();
}  // namespace fl
