#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/CommonZombieBodyZone.h"
#include "game/zombies/CommonZombieCatchZone.h"
#include "game/zombies/CommonZombieNoticeZone.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/JumpingZombieCatchZone.h"
#include "game/zombies/JumpingZombieNoticeZone.h"
#include "game/zombies/ZombieKind.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
// The first kind (tag "box") is the common one; the second (tag
// "zombie002") speeds up by its own jumpSpeed. The zones'
// numbers 01, 02, 03 are notice, catch and body.
namespace fl::game {
void registerZombieTypes() {
  fl::registerType<CommonZombie>("JombieMove");
  fl::registerType<JumpingZombie>("zombie02Move");
  fl::registerType<ZombieKind>("checkZombie");  // which kind holds the skier
  fl::registerType<CommonZombieNoticeZone>("jombietouch01");
  fl::registerType<CommonZombieCatchZone>("jombietouch02");
  fl::registerType<CommonZombieBodyZone>("jombietouch03");
  fl::registerType<JumpingZombieNoticeZone>("zombie02touch01");
  fl::registerType<JumpingZombieCatchZone>("zombie02touch02");
}
}  // namespace fl::game
