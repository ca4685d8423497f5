/*
 * Gives the rock a new picture and size at each activation and switches it off when it touches
 * either of two tagged colliders. The picture has to be drawn before onEnable hands it to the
 * renderer.
 */
#include "game/course/bigrock.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/VariantDraw.h"

namespace fl::game {

void bigrock::reflect(TypeBuilder<bigrock>& t) {
  t.field("rock001", &bigrock::rock001)
      .required()
      .field("rock002", &bigrock::rock002)
      .required()
      .field("rock003", &bigrock::rock003)
      .required()
      .field("rock004", &bigrock::rock004)
      .required();
}

void bigrock::onEnable() {
  SetSprite();
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = rocks;
  SetScale();
}

void bigrock::SetSprite() {
  const SpriteRef* pictures[4] = {&rock001, &rock002, &rock003, &rock004};
  // Variants count from 1, the array from 0. box2 outlives a switch-off, which is how the last
  // picture is avoided.
  rocks = *pictures[drawVariant(engine().random(), 4, box, box2) - 1];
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
  if (o.compareTag("endlineset") || o.compareTag("topland")) object().setActive(false);
}

}  // namespace fl::game
