#include "game/course/bigrock.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

void bigrock::reflect(TypeBuilder<bigrock>& t) {
  reflectPictures(t);
}

void bigrock::onEnable() {
  showNextPicture();
  SetScale();
}

void bigrock::SetScale() {
  // The layout decides which way a big rock faces; a zero width has no side
  // to keep, so it is left alone.
  const float side = object().localScale().x;
  if (side == 0) return;
  Random& rnd = engine().random();
  const float x = rnd.range(6.0f, 8.0f);
  const float y = rnd.range(3.0f, 4.0f);
  // A layout width of -2 with a draw of 7 gives -7, so the next activation still reads the same
  // side.
  object().setLocalScale({side < 0 ? -x : x, y, 1});
}

void bigrock::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (isRemovalLine(o)) object().setActive(false);
}

}  // namespace fl::game
