#include "game/course/BigRock.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

void BigRock::reflect(TypeBuilder<BigRock>& t) {
  reflectPictures(t);
}

void BigRock::onEnable() {
  showNextPicture();
  SetScale();
}

void BigRock::SetScale() {
  // The layout decides which way a big rock faces; a zero width has no side
  // to keep, so it is left alone.
  const float side = object().localScale().x;
  if (side == 0) return;
  Random& rnd = engine().random();
  const float x = rnd.range(6.0f, 8.0f);
  const float y = rnd.range(3.0f, 4.0f);
  object().setLocalScale({side < 0 ? -x : x, y, 1});
}

void BigRock::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (isRemovalLine(o)) object().setActive(false);
}

}  // namespace fl::game
