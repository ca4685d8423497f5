/*
 * Registers the zombie movers, the kind marker and the touch zones of both kinds by name; the
 * matching reset has nothing to clear.
 */
#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/zombies/JombieMove.h"
#include "game/zombies/checkZombie.h"
#include "game/zombies/jombietouch01.h"
#include "game/zombies/jombietouch02.h"
#include "game/zombies/jombietouch03.h"
#include "game/zombies/zombie02Move.h"
#include "game/zombies/zombie02touch01.h"
#include "game/zombies/zombie02touch02.h"

namespace fl::game {
void registerZombieTypes() {
  // The name is a separate string, so renaming a class in C++ leaves its registered name as it was
  // until the string is changed too.
  fl::registerType<JombieMove>("JombieMove");
  fl::registerType<zombie02Move>("zombie02Move");
  fl::registerType<checkZombie>("checkZombie");
  fl::registerType<jombietouch01>("jombietouch01");
  fl::registerType<jombietouch02>("jombietouch02");
  fl::registerType<jombietouch03>("jombietouch03");
  fl::registerType<zombie02touch01>("zombie02touch01");
  fl::registerType<zombie02touch02>("zombie02touch02");
}
// The zombies keep no statics.
void resetZombieStatics() {}
}  // namespace fl::game
