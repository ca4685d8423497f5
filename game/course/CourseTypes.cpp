/*
 * Registers the course's component types under names spelled like their classes, and puts the
 * static state of three of them back for a fresh start.
 */
#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowBallMove.h"
#include "game/course/SnowStage.h"
#include "game/course/SnowTrap.h"
#include "game/course/StageManager.h"
#include "game/course/ball.h"
#include "game/course/bigrock.h"
#include "game/course/giftani.h"
#include "game/course/giftbox.h"
#include "game/course/giftposition.h"
#include "game/course/heartbonus.h"
#include "game/course/hut.h"
#include "game/course/rock.h"
#include "game/course/sleightOver.h"
#include "game/course/trees.h"

namespace fl::game {

// Each string has to stay in step with the name used to look the type up; the class name itself is
// not read, so renaming a class leaves its string behind.
void registerCourseTypes() {
  registerType<ObjectPooler>("ObjectPooler");
  registerType<StageManager>("StageManager");
  registerType<trees>("trees");
  registerType<rock>("rock");
  registerType<bigrock>("bigrock");
  registerType<giftbox>("giftbox");
  registerType<giftani>("giftani");
  registerType<giftposition>("giftposition");
  registerType<hut>("hut");
  registerType<sleightOver>("sleightOver");
  registerType<SnowStage>("SnowStage");
  registerType<SnowBallMove>("SnowBallMove");
  registerType<ball>("ball");
  registerType<SnowTrap>("SnowTrap");
  registerType<heartbonus>("heartbonus");
}

// For the pool this only nulls SharedInstance: no clone is destroyed, and the pointer stays null
// until an ObjectPooler awakes again.
void resetCourseStatics() {
  ObjectPooler::resetStatics();
  giftposition::resetStatics();
  SnowStage::resetStatics();
}

}  // namespace fl::game
