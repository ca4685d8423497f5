#pragma once
namespace fl {
/// Registers every built-in component type of the engine (colliders,
/// animators, UI, renderers, audio) with the type registry. Idempotent.
void registerEngineTypes();

// One per module, each defined in its own folder.
void registerPhysicsTypes();
void registerAnimTypes();
void registerUiTypes();
void registerRenderTypes();
void registerAudioTypes();
}  // namespace fl
