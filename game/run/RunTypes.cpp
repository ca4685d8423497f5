#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/run/ContinueButton.h"
#include "game/run/GameManager.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
namespace fl::game {

void registerRunTypes() {
  registerType<GameManager>("GameManager");
  registerType<ContinueButton>("contiButton");
}

}  // namespace fl::game
