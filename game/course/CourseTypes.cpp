#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/BigRock.h"
#include "game/course/GiftBox.h"
#include "game/course/GiftCounterAnchor.h"
#include "game/course/GiftFlight.h"
#include "game/course/Heart.h"
#include "game/course/ObjectPooler.h"
#include "game/course/Rock.h"
#include "game/course/SnowStage.h"
#include "game/course/SnowTrap.h"
#include "game/course/Snowball.h"
#include "game/course/SnowballRoll.h"
#include "game/course/StageManager.h"
#include "game/course/Tree.h"
#include "game/sleigh/GameOverLine.h"
#include "game/sleigh/Sleigh.h"

// The glossary of this folder: each behaviour's C++ name beside the name
// content registers it under (scenes, templates and recordings keep theirs).
// The sleigh (game/sleigh) registers here, in its old place in the order.
namespace fl::game {

void registerCourseTypes() {
  registerType<ObjectPooler>("ObjectPooler");
  registerType<StageManager>("StageManager");
  registerType<Tree>("trees");
  registerType<Rock>("rock");
  registerType<BigRock>("bigrock");
  registerType<GiftBox>("giftbox");
  registerType<GiftFlight>("giftani");              // the picked-up gift flying to the HUD
  registerType<GiftCounterAnchor>("giftposition");  // where those flights land
  registerType<Sleigh>("hut");                      // the sleigh at the end of a stage
  registerType<GameOverLine>("sleightOver");        // the line past the sleigh
  registerType<SnowStage>("SnowStage");
  registerType<SnowballRoll>("SnowBallMove");  // rolls a snowball down, bouncing at the edges
  registerType<Snowball>("ball");              // the ball itself; SnowballRoll rolls it
  registerType<SnowTrap>("SnowTrap");
  registerType<Heart>("heartbonus");
}

}  // namespace fl::game
