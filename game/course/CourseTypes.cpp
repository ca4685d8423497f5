#include "engine/core/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/course/StageManager.h"
#include "game/course/bigrock.h"
#include "game/course/giftani.h"
#include "game/course/giftbox.h"
#include "game/course/giftposition.h"
#include "game/course/hut.h"
#include "game/course/rock.h"
#include "game/course/sleightOver.h"
#include "game/course/trees.h"

namespace fl::game {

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
}

void resetCourseStatics() {
  ObjectPooler::resetStatics();
  giftposition::resetStatics();
}

}  // namespace fl::game
