#pragma once
namespace fl::game {
/// Registers every behaviour of the game with the engine's type registry.
void registerGameTypes();
}  // namespace fl::game
