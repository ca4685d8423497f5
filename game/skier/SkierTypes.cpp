#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/skier/Skier.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
namespace fl::game {
void registerSkierTypes() {
  fl::registerType<Skier>("chMove");
}
}  // namespace fl::game
