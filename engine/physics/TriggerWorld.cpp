#include "engine/physics/TriggerWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"

namespace fl {

namespace {

// Ancestors deeper than this are not cached; such colliders recompute their
// world transform every step (correct, just slower).
constexpr int kCachedDepth = 8;

// One link of the chain from the collider's object up to its root, as it was
// when the world shape was last built.
struct Link {
  ObjectId id;
  Vec3 position, euler, scale;
  Mat3 linear;  // rotation * scale, so a link that only moved skips the trig
};

struct Record {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;  // 0: a free record
  std::int32_t proxy = -1;   // tree proxy; -1 while the shape is degenerate
  std::int32_t nextFree = -1;
  int layer = -1;
  bool fresh = true;     // joined (or the matrix changed) since its last query
  bool moved = false;    // world shape changed this step
  bool requery = false;  // its tree box changed this step: look for new candidates
  int depth = 0;         // links cached; 0 = none yet, kCachedDepth + 1 = too deep
  std::array<Link, kCachedDepth> links;
  Affine world;
  b2PolygonShape box;
  b2CircleShape circle;
  b2AABB aabb;
};

// Two colliders whose tree boxes overlap. Their shapes are re-tested only
// when one of them moves, and the tree is asked for new pairs only when a
// collider leaves its (enlarged) tree box, as Box2D's contact manager does.
struct Pair {
  std::uint64_t key;  // earlier serial in the high half: sorts in delivery order
  std::int32_t a, b;  // records; a joined first
  bool touching = false;
  bool tested = false;  // shapes tested at least once
  friend bool operator<(const Pair& x, const Pair& y) { return x.key < y.key; }
};

std::uint64_t pairKey(std::uint32_t s, std::uint32_t t) {
  if (s > t) std::swap(s, t);
  return (std::uint64_t{s} << 32) | t;
}

bool sameAabb(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x == b.lowerBound.x && a.lowerBound.y == b.lowerBound.y &&
         a.upperBound.x == b.upperBound.x && a.upperBound.y == b.upperBound.y;
}

bool sameAffine(const Affine& a, const Affine& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.linear.m[i][j] != b.linear.m[i][j]) return false;
  return a.translation == b.translation;
}

Mat3 linearOf(Vec3 euler, Vec3 scale) {
  return Mat3::fromEuler(euler) * Mat3::scale(scale);
}

float cross(b2Vec2 a, b2Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

struct TriggerWorld::Impl {
  explicit Impl(Engine& e) : engine(e) {
    records.reserve(512);
    pairs.reserve(1024);
    fresh.reserve(128);
  }

  Engine& engine;
  LayerMatrix matrix;
  b2DynamicTree tree;
  std::vector<Record> records;
  std::int32_t firstFree = -1;
  std::uint32_t nextSerial = 1;
  std::size_t live = 0;
  std::size_t touchingPairs = 0;
  bool stepping = false;

  std::vector<Pair> pairs;  // candidates, sorted by key
  std::vector<Pair> fresh;  // began this step, in delivery order

  bool alive(std::int32_t r, std::uint32_t serial) const {
    return records[static_cast<std::size_t>(r)].serial == serial;
  }
  Record& rec(std::int32_t r) { return records[static_cast<std::size_t>(r)]; }
  const Record& rec(std::int32_t r) const { return records[static_cast<std::size_t>(r)]; }

  const Pair* find(std::uint64_t key, std::size_t count) const {
    const auto end = pairs.begin() + static_cast<std::ptrdiff_t>(count);
    const auto it = std::lower_bound(pairs.begin(), end, Pair{key, 0, 0});
    return it != end && it->key == key ? &*it : nullptr;
  }

  void dropPairsOf(std::int32_t r) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [this, r](const Pair& p) {
                                 if (p.a != r && p.b != r) return false;
                                 if (p.touching) --touchingPairs;
                                 return true;
                               }),
                pairs.end());
  }

  // --- world shapes -------------------------------------------------------

  /// Brings the record's world transform up to date; true when it changed.
  bool refreshTransform(Record& r) {
    const SceneObject* o = &r.collider->object();
    bool changed = false;
    int d = 0;
    for (; o && d < kCachedDepth; o = o->parent(), ++d) {
      Link& l = r.links[static_cast<std::size_t>(d)];
      const Vec3 e = o->localEuler(), s = o->localScale(), p = o->localPosition();
      if (d >= r.depth || !(l.id == o->id())) {
        l = {o->id(), p, e, s, linearOf(e, s)};
        changed = true;
        continue;
      }
      if (!(l.euler == e) || !(l.scale == s)) {
        l.euler = e;
        l.scale = s;
        l.linear = linearOf(e, s);
        changed = true;
      }
      if (!(l.position == p)) {
        l.position = p;
        changed = true;
      }
    }
    if (o) {
      // Deeper than the cache: fall back to the object's own computation.
      const Affine w = r.collider->object().localToWorld();
      changed = r.depth != kCachedDepth + 1 || !sameAffine(w, r.world);
      r.depth = kCachedDepth + 1;
      r.world = w;
      return changed;
    }
    if (d != r.depth) changed = true;
    r.depth = d;
    if (!changed) return false;
    const Link& root = r.links[static_cast<std::size_t>(d - 1)];
    Affine w{root.linear, root.position};
    for (int i = d - 2; i >= 0; --i) {
      const Link& l = r.links[static_cast<std::size_t>(i)];
      w = w * Affine{l.linear, l.position};
    }
    r.world = w;
    return true;
  }

  /// Rebuilds the world shape from the cached transform; false when the shape
  /// has collapsed (zero size or scale) and cannot touch anything.
  bool buildShape(Record& r) {
    const Collider& c = *r.collider;
    const Vec3 centre = c.offset_;
    if (c.shape() == Collider::Shape::Box) {
      const Vec2 half = static_cast<const BoxCollider&>(c).size() * 0.5f;
      const Vec3 corners[4] = {centre + Vec3{-half.x, -half.y, 0},
                               centre + Vec3{half.x, -half.y, 0}, centre + Vec3{half.x, half.y, 0},
                               centre + Vec3{-half.x, half.y, 0}};
      b2Vec2 pts[4];
      for (int i = 0; i < 4; ++i) {
        const Vec3 w = r.world.apply(corners[i]);
        pts[i].Set(w.x, w.y);
      }
      // b2PolygonShape::Set turns a hull it cannot build into a 1x1 box, so a
      // collapsed box (or one seen edge-on through a tilt) is caught first.
      const b2Vec2 e1 = pts[1] - pts[0], e2 = pts[3] - pts[0];
      const float l1 = e1.Length(), l2 = e2.Length();
      if (!(l1 >= b2_linearSlop && l2 >= b2_linearSlop)) return false;
      if (!(std::fabs(cross(e1, e2)) >= 1e-3f * l1 * l2)) return false;
      r.box.Set(pts, 4);
      // No skin: triggers overlap exactly where the shapes do.
      r.box.m_radius = 0.0f;
      r.box.ComputeAABB(&r.aabb, b2Transform{b2Vec2_zero, b2Rot{0}}, 0);
      return true;
    }
    const float radius = static_cast<const CircleCollider&>(c).radius();
    const Mat3& m = r.world.linear;
    const float sx = std::hypot(m.m[0][0], m.m[1][0]);
    const float sy = std::hypot(m.m[0][1], m.m[1][1]);
    const float worldRadius = radius * std::max(sx, sy);
    if (!(worldRadius > 0)) return false;
    const Vec3 w = r.world.apply(centre);
    r.circle.m_p.Set(w.x, w.y);
    r.circle.m_radius = worldRadius;
    r.circle.ComputeAABB(&r.aabb, b2Transform{b2Vec2_zero, b2Rot{0}}, 0);
    return true;
  }

  const b2Shape& shapeOf(const Record& r) const {
    if (r.collider->shape() == Collider::Shape::Box) return r.box;
    return r.circle;
  }

  bool overlap(const Record& x, const Record& y) const {
    if (x.proxy < 0 || y.proxy < 0) return false;
    if (!b2TestOverlap(x.aabb, y.aabb)) return false;
    static const b2Transform identity{b2Vec2_zero, b2Rot{0}};
    return b2TestOverlap(&shapeOf(x), 0, &shapeOf(y), 0, identity, identity);
  }

  /// Updates the record's shape and tree proxy: sets `moved` when the shape
  /// changed and `requery` when its tree box did.
  void refresh(std::int32_t index) {
    Record& r = rec(index);
    const bool transformChanged = refreshTransform(r);
    r.moved = r.fresh || transformChanged || r.collider->dirty_;
    r.requery = r.fresh;
    if (!r.moved) return;
    r.collider->dirty_ = false;
    const b2AABB before = r.aabb;
    if (!buildShape(r)) {
      if (r.proxy >= 0) tree.DestroyProxy(r.proxy);
      r.proxy = -1;
      r.requery = true;  // its pairs go
      return;
    }
    if (r.proxy < 0) {
      r.proxy =
          tree.CreateProxy(r.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
      r.requery = true;
    } else if (!sameAabb(before, r.aabb)) {
      // The tree widens the box along the motion, so steady movement leaves
      // it rarely.
      const b2Vec2 displacement = r.aabb.GetCenter() - before.GetCenter();
      if (tree.MoveProxy(r.proxy, r.aabb, displacement)) r.requery = true;
    }
  }

  // --- the step -------------------------------------------------------------

  // Tree query for one record whose tree box changed: adds the new candidates.
  struct Query {
    Impl* world;
    std::int32_t self;
    std::size_t known;  // pairs[0, known) are sorted and searchable
    bool QueryCallback(std::int32_t proxy) {
      const auto other = static_cast<std::int32_t>(
          reinterpret_cast<std::intptr_t>(world->tree.GetUserData(proxy)));
      if (other == self) return true;
      const Record& me = world->rec(self);
      const Record& them = world->rec(other);
      // Tree boxes overlap symmetrically: when both were queried, the earlier
      // record's query already found this one.
      if (them.requery && other < self) return true;
      if (!world->matrix.interacts(me.layer, them.layer)) return true;
      const std::uint64_t key = pairKey(me.serial, them.serial);
      if (world->find(key, known)) return true;
      if (me.serial < them.serial)
        world->pairs.push_back({key, self, other});
      else
        world->pairs.push_back({key, other, self});
      return true;
    }
  };

  bool treeBoxesOverlap(const Record& a, const Record& b) const {
    if (a.proxy < 0 || b.proxy < 0) return false;
    return b2TestOverlap(tree.GetFatAABB(a.proxy), tree.GetFatAABB(b.proxy));
  }

  void findContacts() {
    const auto n = static_cast<std::int32_t>(records.size());
    for (std::int32_t i = 0; i < n; ++i)
      if (rec(i).serial != 0) refresh(i);

    const std::size_t known = pairs.size();
    for (std::int32_t i = 0; i < n; ++i) {
      const Record& r = rec(i);
      if (r.serial == 0 || !r.requery || r.proxy < 0) continue;
      Query q{this, i, known};
      tree.Query(&q, tree.GetFatAABB(r.proxy));
    }
    if (pairs.size() != known) std::sort(pairs.begin(), pairs.end());

    // Walk the candidates in key order, so what began is already in delivery
    // order; drop those whose tree boxes came apart.
    fresh.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      Pair p = pairs[i];
      const Record& a = rec(p.a);
      const Record& b = rec(p.b);
      if ((a.requery || b.requery) && !treeBoxesOverlap(a, b)) {
        if (p.touching) --touchingPairs;
        continue;
      }
      if (a.moved || b.moved || !p.tested) {
        const bool now = overlap(a, b);
        p.tested = true;
        if (now && !p.touching) {
          ++touchingPairs;
          fresh.push_back(p);
        } else if (!now && p.touching) {
          --touchingPairs;
        }
        p.touching = now;
      }
      pairs[kept++] = p;
    }
    pairs.resize(kept);

    for (std::int32_t i = 0; i < n; ++i) {
      Record& r = rec(i);
      r.fresh = r.moved = r.requery = false;
    }
  }

  /// Calls onTriggerEnter(other) on each component of `target`'s object while
  /// the pair is still live; false once it is not.
  bool notify(const Pair& p, std::int32_t target, std::int32_t other) {
    const auto sa = static_cast<std::uint32_t>(p.key >> 32);
    const auto sb = static_cast<std::uint32_t>(p.key);
    auto live = [&] { return alive(p.a, sa) && alive(p.b, sb); };
    // Handlers may attach components, so the size is read every time.
    for (std::size_t i = 0;; ++i) {
      if (!live()) return false;
      SceneObject& o = rec(target).collider->object();
      if (i >= o.components().size()) return true;
      o.components()[i]->onTriggerEnter(*rec(other).collider);
    }
  }

  void deliver() {
    // Handlers never touch `fresh`: joining and leaving only change records
    // and `pairs`, and a nested step() is refused.
    for (const Pair& p : fresh)
      if (notify(p, p.a, p.b)) notify(p, p.b, p.a);
    fresh.clear();
  }
};

TriggerWorld::TriggerWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

TriggerWorld::~TriggerWorld() {
  // Colliders that outlive the world (never, with the engine's teardown order)
  // must not call back into it.
  for (Record& r : impl_->records)
    if (r.serial != 0) {
      r.collider->slot_ = -1;
      r.collider->world_ = nullptr;
    }
}

void TriggerWorld::step() {
  Impl& w = *impl_;
  if (w.stepping) return;
  w.stepping = true;
  w.findContacts();
  w.deliver();
  w.stepping = false;
}

void TriggerWorld::add(Collider& c) {
  Impl& w = *impl_;
  std::int32_t index;
  if (w.firstFree >= 0) {
    index = w.firstFree;
    w.firstFree = w.rec(index).nextFree;
  } else {
    index = static_cast<std::int32_t>(w.records.size());
    w.records.emplace_back();
  }
  Record& r = w.rec(index);
  r.collider = &c;
  r.serial = w.nextSerial++;
  r.proxy = -1;
  r.nextFree = -1;
  r.layer = w.matrix.index(c.layer());
  r.fresh = true;
  r.moved = false;
  r.depth = 0;
  c.slot_ = index;
  ++w.live;
}

void TriggerWorld::remove(Collider& c) {
  Impl& w = *impl_;
  const std::int32_t index = c.slot_;
  if (index < 0) return;
  Record& r = w.rec(index);
  if (r.proxy >= 0) w.tree.DestroyProxy(r.proxy);
  r.proxy = -1;
  r.collider = nullptr;
  r.serial = 0;
  r.nextFree = w.firstFree;
  w.firstFree = index;
  w.dropPairsOf(index);
  c.slot_ = -1;
  --w.live;
}

void TriggerWorld::setLayerMatrix(LayerMatrix m) {
  Impl& w = *impl_;
  w.matrix = std::move(m);
  for (Record& r : w.records)
    if (r.serial != 0) {
      r.layer = w.matrix.index(r.collider->layer());
      r.fresh = true;  // pairs the new matrix allows are looked for at once
    }
  w.pairs.erase(std::remove_if(w.pairs.begin(), w.pairs.end(),
                               [&w](const Pair& p) {
                                 if (w.matrix.interacts(w.rec(p.a).layer, w.rec(p.b).layer))
                                   return false;
                                 if (p.touching) --w.touchingPairs;
                                 return true;
                               }),
                w.pairs.end());
}

const LayerMatrix& TriggerWorld::layerMatrix() const {
  return impl_->matrix;
}

std::size_t TriggerWorld::colliderCount() const {
  return impl_->live;
}

std::size_t TriggerWorld::contactCount() const {
  return impl_->touchingPairs;
}

bool TriggerWorld::touching(const Collider& a, const Collider& b) const {
  if (a.slot_ < 0 || b.slot_ < 0) return false;
  const Impl& w = *impl_;
  const Pair* p = w.find(pairKey(w.records[static_cast<std::size_t>(a.slot_)].serial,
                                 w.records[static_cast<std::size_t>(b.slot_)].serial),
                         w.pairs.size());
  return p && p->touching;
}

}  // namespace fl
