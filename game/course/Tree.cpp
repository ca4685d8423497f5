/*
 * Gives a tree a fresh look on each activation and answers what touches it. SetSprite draws one
 * number for both the picture and the size row, and leaves the picture in treeimage for onEnable
 * to hand to the renderer. onTriggerEnter sorts contacts by tag, and pass decides whether a zombie
 * is turned.
 */
#include "game/course/Tree.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/ObstacleHit.h"
#include "game/course/VariantDraw.h"
#include "game/zombies/CommonZombie.h"

namespace fl::game {

namespace {

struct SizeRange {
  float minx, maxx, miny, maxy;
};
// One row per picture: the slim tall one, the round low one, the full one and
// the wide low one.
constexpr SizeRange kTreeSizes[4] = {
    {1, 1.5f, 2, 2.5f},
    {1.5f, 2, 1.5f, 2},
    {1.5f, 2, 2, 2.5f},
    {2, 2.5f, 1.5f, 2},
};
// The tree effect bursts at the foot of the tree.
constexpr float kEffectDrop = 2;

}  // namespace

void Tree::reflect(TypeBuilder<Tree>& t) {
  t.field("tree001", &Tree::tree001)
      .required()
      .field("tree002", &Tree::tree002)
      .required()
      .field("tree003", &Tree::tree003)
      .required()
      .field("tree004", &Tree::tree004)
      .required()
      .field("pass", &Tree::pass);
}

void Tree::onEnable() {
  SetSprite();
  if (auto* r = object().getComponent<SpriteRenderer>()) r->sprite = treeimage;
}

void Tree::SetSprite() {
  const SpriteRef* pictures[4] = {&tree001, &tree002, &tree003, &tree004};
  // The draw is 1 to 4, so both tables are read at n - 1: a 2 takes tree002 with a width and a
  // height of 1.5 to 2 each.
  const int n = drawVariant(engine().random(), 4, box, box2);
  const SizeRange& s = kTreeSizes[n - 1];
  SetScale(s.minx, s.maxx, s.miny, s.maxy);
  treeimage = *pictures[n - 1];
}

void Tree::SetScale(float minx, float maxx, float miny, float maxy) {
  Random& rnd = engine().random();
  // The whole-number range leaves out its upper end, so the draw is 1 or 2, and a 2 mirrors the
  // tree through a negative x scale.
  const bool mirrored = rnd.range(1, 3) == 2;
  const float x = rnd.range(minx, maxx);
  const float y = rnd.range(miny, maxy);
  object().setLocalScale({mirrored ? -x : x, y, 1});
}

void Tree::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("ch")) {
    TreeEffect();
    hitCharacter(o, "tree", pass == 0);
  } else if (o.compareTag("zombietouch03")) {
    if (pass != 0) return;
    // The touched zone is a child of the zombie, so CommonZombie is looked up on the parent.
    if (SceneObject* zombie = o.parent())
      if (auto* m = zombie->getComponent<CommonZombie>()) m->reverse();
  } else if (o.compareTag("endlineset") || o.compareTag("topland")) {
    object().setActive(false);
  }
}

void Tree::TreeEffect() {
  ObjectPooler* pool = world().service<ObjectPooler>();
  SceneObject* fx = pool ? pool->GetPooledObject("treeeffect") : nullptr;
  if (!fx) return;
  const Vec3 p = object().position();
  fx->setPosition({p.x, p.y - kEffectDrop, p.z});
  fx->setActive(true);
}

}  // namespace fl::game
