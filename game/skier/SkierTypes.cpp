#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/skier/Skier.h"

namespace fl::game {
void registerSkierTypes() {
  fl::registerType<Skier>("chMove");
}
void resetSkierStatics() {
  Skier::resetStatics();
}
}  // namespace fl::game
