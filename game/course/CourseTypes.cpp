#include "engine/content/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"

namespace fl::game {
void registerCourseTypes() {
  fl::registerType<ObjectPooler>("ObjectPooler");
}
void resetCourseStatics() {
  ObjectPooler::resetStatics();
}
}  // namespace fl::game
