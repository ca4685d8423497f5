#include "engine/content/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/course/StageManager.h"

namespace fl::game {

void registerCourseTypes() {
  registerType<ObjectPooler>("ObjectPooler");
  registerType<StageManager>("StageManager");
}

void resetCourseStatics() {
  ObjectPooler::resetStatics();
}

}  // namespace fl::game
