#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/zombies/JombieMove.h"
#include "game/zombies/checkZombie.h"
#include "game/zombies/zombie02Move.h"

namespace fl::game {
void registerZombieTypes() {
  fl::registerType<JombieMove>("JombieMove");
  fl::registerType<zombie02Move>("zombie02Move");
  fl::registerType<checkZombie>("checkZombie");
}
// The zombies keep no statics.
void resetZombieStatics() {}
}  // namespace fl::game
