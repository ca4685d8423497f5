#pragma once
namespace fl {
/// Registers the physics module's component types (the colliders) and the
/// collider flag that animation drives. registerEngineTypes()
/// (engine/content/EngineTypes.h) calls it with every other module's.
void registerPhysicsTypes();
}  // namespace fl
