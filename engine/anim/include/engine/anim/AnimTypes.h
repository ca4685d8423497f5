#pragma once
namespace fl {
/// Registers the anim module's component types (the animator) with the type
/// registry. registerEngineTypes() (engine/content/EngineTypes.h) calls it
/// with every other module's.
void registerAnimTypes();
}  // namespace fl
