/*
 * Puts one of the four rock pictures on the object's renderer, if it has one.
 */
#include "game/course/RockPictures.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/VariantDraw.h"

namespace fl::game {

void RockPictures::showNextPicture() {
  const SpriteRef* pictures[4] = {&rock001, &rock002, &rock003, &rock004};
  // The draw counts from 1, so a 1 picks index 0, rock001.
  const SpriteRef& picture = *pictures[drawVariant(engine().random(), 4, box_, box2_) - 1];
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = picture;
}

}  // namespace fl::game
