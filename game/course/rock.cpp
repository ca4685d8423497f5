/*
 * Gives a rock a new look at each activation, then answers contacts. onEnable draws picture and
 * size from the engine's random source; onTriggerEnter either retires the rock or passes the hit
 * to hitCharacter.
 */
#include "game/course/rock.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObstacleHit.h"
#include "game/course/VariantDraw.h"

namespace fl::game {

void rock::reflect(TypeBuilder<rock>& t) {
  t.field("rock001", &rock::rock001)
      .required()
      .field("rock002", &rock::rock002)
      .required()
      .field("rock003", &rock::rock003)
      .required()
      .field("rock004", &rock::rock004)
      .required();
}

void rock::onEnable() {
  SetSprite();
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = rocks;
  SetScale();
}

void rock::SetSprite() {
  const SpriteRef* pictures[4] = {&rock001, &rock002, &rock003, &rock004};
  // The draw counts from 1, so a result of 4 picks index 3, rock004.
  rocks = *pictures[drawVariant(engine().random(), 4, box, box2) - 1];
}

void rock::SetScale() {
  Random& rnd = engine().random();
  // An integer range leaves out its upper bound: 1 or 2 comes up, and 2 mirrors, turning a width
  // of 3 into -3.
  const bool mirrored = rnd.range(1, 3) == 2;
  const float x = rnd.range(2.0f, 4.0f);
  const float y = rnd.range(1.5f, 3.0f);
  object().setLocalScale({mirrored ? -x : x, y, 1});
}

void rock::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("topland") || o.compareTag("endlineset"))
    object().setActive(false);
  else if (o.compareTag("ch"))
    hitCharacter(o, "rock", true);
}

}  // namespace fl::game
