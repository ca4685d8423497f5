#pragma once
namespace fl::game {
/// Registers every behaviour of the game with the engine's type registry.
/// Call before loading content.
void registerGameTypes();

// One per subsystem folder that has behaviours, each defined in that
// folder's *Types.cpp.
void registerRunTypes();
void registerSkierTypes();
void registerZombieTypes();
void registerCourseTypes();
void registerUiTypes();
void registerServiceTypes();
}  // namespace fl::game
