/*
 * Gives the rock a fresh picture and a random size at each activation, then sorts its trigger
 * contacts: a removal line switches it off, a "ch" object goes to hitCharacter with a bounce.
 */
#include "game/course/Rock.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObstacleHit.h"

namespace fl::game {

void Rock::reflect(TypeBuilder<Rock>& t) {
  reflectPictures(t);
}

void Rock::onEnable() {
  showNextPicture();
  SetScale();
}

void Rock::SetScale() {
  Random& rnd = engine().random();
  const bool mirrored = rnd.range(1, 3) == 2;
  const float x = rnd.range(2.0f, 4.0f);
  const float y = rnd.range(1.5f, 3.0f);
  // A negative x scale mirrors the picture left to right.
  object().setLocalScale({mirrored ? -x : x, y, 1});
}

void Rock::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (isRemovalLine(o))
    object().setActive(false);
  else if (o.compareTag("ch"))
    hitCharacter(o, "rock", true);
}

}  // namespace fl::game
