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
  bool fresh = true;   // joined since the last query: query whatever happens
  bool moved = false;  // world shape changed this step
  int depth = 0;       // links cached; 0 = none yet, kCachedDepth + 1 = too deep
  std::array<Link, kCachedDepth> links;
  Affine world;
  b2PolygonShape box;
  b2CircleShape circle;
  b2AABB aabb;
};

struct Pair {
  std::uint64_t key;  // earlier serial in the high half: sorts in delivery order
  std::int32_t a, b;  // records; a joined first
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
    pairs.reserve(256);
    fresh.reserve(64);
    stillTouching.reserve(256);
  }

  Engine& engine;
  LayerMatrix matrix;
  b2DynamicTree tree;
  std::vector<Record> records;
  std::int32_t firstFree = -1;
  std::uint32_t nextSerial = 1;
  std::size_t live = 0;
  bool stepping = false;

  std::vector<Pair> pairs;          // in contact, sorted by key
  std::vector<Pair> fresh;          // began this step, sorted by key
  std::vector<Pair> stillTouching;  // scratch for the re-test

  bool alive(std::int32_t r, std::uint32_t serial) const {
    return records[static_cast<std::size_t>(r)].serial == serial;
  }
  Record& rec(std::int32_t r) { return records[static_cast<std::size_t>(r)]; }

  bool contains(std::uint64_t key) const {
    return std::binary_search(pairs.begin(), pairs.end(), Pair{key, 0, 0});
  }

  void dropPairsOf(std::int32_t r) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [r](const Pair& p) { return p.a == r || p.b == r; }),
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

  /// Updates the record's tree proxy; sets `moved` when its shape changed.
  void refresh(std::int32_t index) {
    Record& r = rec(index);
    const bool transformChanged = refreshTransform(r);
    r.moved = r.fresh || transformChanged || r.collider->dirty_;
    if (!r.moved) return;
    r.collider->dirty_ = false;
    const b2AABB before = r.aabb;
    if (!buildShape(r)) {
      if (r.proxy >= 0) tree.DestroyProxy(r.proxy);
      r.proxy = -1;
      return;
    }
    if (r.proxy < 0)
      r.proxy =
          tree.CreateProxy(r.aabb, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
    else if (!sameAabb(before, r.aabb))
      tree.MoveProxy(r.proxy, r.aabb, b2Vec2_zero);
  }

  // --- the step -------------------------------------------------------------

  // Tree query for one moved record: gathers pairs that begin.
  struct Query {
    Impl* world;
    std::int32_t self;
    bool QueryCallback(std::int32_t proxy) {
      const auto other = static_cast<std::int32_t>(
          reinterpret_cast<std::intptr_t>(world->tree.GetUserData(proxy)));
      if (other == self) return true;
      const Record& me = world->rec(self);
      const Record& them = world->rec(other);
      // Both moved: the tight boxes test the same either way, so the pair is
      // found twice; keep the find from the earlier record only.
      if (them.moved && other < self) return true;
      if (!world->matrix.interacts(me.layer, them.layer)) return true;
      const std::uint64_t key = pairKey(me.serial, them.serial);
      if (world->contains(key)) return true;
      if (!world->overlap(me, them)) return true;
      if (me.serial < them.serial)
        world->fresh.push_back({key, self, other});
      else
        world->fresh.push_back({key, other, self});
      return true;
    }
  };

  void findContacts() {
    const auto n = static_cast<std::int32_t>(records.size());
    for (std::int32_t i = 0; i < n; ++i)
      if (rec(i).serial != 0) refresh(i);

    // Pairs that were touching: re-test only those with a side that moved.
    stillTouching.clear();
    for (const Pair& p : pairs) {
      const Record& a = rec(p.a);
      const Record& b = rec(p.b);
      if ((!a.moved && !b.moved) || overlap(a, b)) stillTouching.push_back(p);
    }
    pairs.swap(stillTouching);

    fresh.clear();
    for (std::int32_t i = 0; i < n; ++i) {
      Record& r = rec(i);
      if (r.serial == 0 || !r.moved || r.proxy < 0) continue;
      Query q{this, i};
      tree.Query(&q, r.aabb);
    }
    for (std::int32_t i = 0; i < n; ++i) {
      rec(i).fresh = false;
      rec(i).moved = false;
    }
    std::sort(fresh.begin(), fresh.end());
    if (fresh.empty()) return;
    pairs.insert(pairs.end(), fresh.begin(), fresh.end());
    std::sort(pairs.begin(), pairs.end());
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
                                 return !w.matrix.interacts(w.rec(p.a).layer, w.rec(p.b).layer);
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
  return impl_->pairs.size();
}

bool TriggerWorld::touching(const Collider& a, const Collider& b) const {
  if (a.slot_ < 0 || b.slot_ < 0) return false;
  const Impl& w = *impl_;
  return w.contains(pairKey(w.records[static_cast<std::size_t>(a.slot_)].serial,
                            w.records[static_cast<std::size_t>(b.slot_)].serial));
}

}  // namespace fl
