#include "engine/physics/TriggerWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeOverlap.h"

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

// What the pair walk reads of a collider every step, kept small so that
// walking a thousand pairs stays in cache.
struct Record {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;  // 0: a free record
  std::int32_t proxy = -1;   // proxy in its layer's tree; -1 while degenerate
  // While free, the next free record; while live, the next record of a
  // collider on the same object (-1 ends either list).
  std::int32_t next = -1;
  int layer = -1;
  bool isBox = false;
  bool queued = false;   // listed in `queue` for the next refresh
  bool fresh = true;     // joined (or the matrix changed) since its last query
  bool moved = false;    // world shape changed this step
  bool requery = false;  // its tree box changed this step: look for new candidates
  int depth = 0;         // links cached; 0 = none yet, kCachedDepth + 1 = too deep
  b2AABB aabb;
};

// The rest, read only when the collider moved or a pair is shape-tested.
struct Geometry {
  Affine world;
  // A circle around the whole shape, relative to the translation, and its
  // radius: pairs whose circles are apart never reach the shape test.
  b2Vec2 boundCentre;
  float boundRadius = 0;
  Mat3 linear;         // world.linear that `corners` were made with
  bool built = false;  // `linear` and `corners` are set
  bool solid = false;  // the shape has not collapsed
  b2Vec2 corners[4];   // box corners (or the circle's centre) less the translation
  Quad box;
  b2CircleShape circle;
  // Last: a collider on a top-level object reads only the first link.
  std::array<Link, kCachedDepth> links;
};

// Two colliders whose tree boxes overlap. Their shapes are re-tested only
// when one of them moves, and the tree is asked for new pairs only when a
// collider leaves its (enlarged) tree box, as Box2D's contact manager does.
struct Pair {
  std::uint64_t key;  // earlier serial in the high half: sorts in delivery order
  std::int32_t a, b;  // records; a joined first
  // kTouching | kTested, kept in one word: the walk rewrites it whole, which
  // keeps the pair in registers instead of patching single bytes in memory.
  std::uint32_t flags = 0;
  bool touching() const { return flags & kTouching; }
  static constexpr std::uint32_t kTouching = 1;
  static constexpr std::uint32_t kTested = 2;  // shapes tested at least once
  friend bool operator<(const Pair& x, const Pair& y) { return x.key < y.key; }
};

std::uint64_t pairKey(std::uint32_t s, std::uint32_t t) {
  if (s > t) std::swap(s, t);
  return (std::uint64_t{s} << 32) | t;
}

// Box2D's own margin (0.1 units plus four frames of motion) suits bodies that
// mostly rest; our colliders travel a tenth of a unit or more every frame, so
// they would leave their tree box every few steps, and each re-insertion costs
// a tree query. A wider box keeps a few more candidate pairs instead, which
// the tight-box check in overlap() rejects cheaply; these two balance each
// other on the engine-frame benchmark.
constexpr float kMargin = 0.15f;
// Frames of motion the tree box reaches ahead, along the last displacement.
constexpr float kLookAhead = 16.0f;
// Reach ahead beyond this is taken for a jump (a wrap, a spawn), which says
// nothing about where the collider goes next.
constexpr float kJumpLimit = 2 * kMargin * kLookAhead;
// A tree box wider than this beyond the tight one (a shrunk or stopped
// collider) is refitted.
constexpr float kLooseLimit = 2 * (kMargin + kJumpLimit);

b2AABB fatten(const b2AABB& tight, b2Vec2 displacement) {
  b2AABB fat = tight;
  const b2Vec2 m{kMargin, kMargin};
  fat.lowerBound -= m;
  fat.upperBound += m;
  const b2Vec2 d = kLookAhead * displacement;
  if (std::fabs(d.x) < kJumpLimit) {
    if (d.x < 0)
      fat.lowerBound.x += d.x;
    else
      fat.upperBound.x += d.x;
  }
  if (std::fabs(d.y) < kJumpLimit) {
    if (d.y < 0)
      fat.lowerBound.y += d.y;
    else
      fat.upperBound.y += d.y;
  }
  return fat;
}

bool tooLoose(const b2AABB& held, const b2AABB& tight) {
  return tight.lowerBound.x - held.lowerBound.x > kLooseLimit ||
         tight.lowerBound.y - held.lowerBound.y > kLooseLimit ||
         held.upperBound.x - tight.upperBound.x > kLooseLimit ||
         held.upperBound.y - tight.upperBound.y > kLooseLimit;
}

bool sameLinear(const Mat3& a, const Mat3& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.m[i][j] != b.m[i][j]) return false;
  return true;
}

bool sameAffine(const Affine& a, const Affine& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.linear.m[i][j] != b.linear.m[i][j]) return false;
  return a.translation == b.translation;
}

// Added to the sum of two bounding radii before their circles count as apart.
constexpr float kBoundSlack = b2_linearSlop;

Mat3 linearOf(Vec3 euler, Vec3 scale) {
  return Mat3::fromEuler(euler) * Mat3::scale(scale);
}

float cross(b2Vec2 a, b2Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

struct TriggerWorld::Impl {
  explicit Impl(World& w) : world(w) {
    makeTrees();
    records.reserve(512);
    geometry.reserve(512);
    pairs.reserve(1024);
    merged.reserve(1024);
    found.reserve(256);
    fresh.reserve(128);
    began.reserve(128);
    queue.reserve(512);
    firstOnObject.reserve(1024);
  }

  World& world;
  LayerMatrix matrix;
  // One tree per layer (the first for colliders on unknown layers): a query
  // walks only the layers its collider can touch, so a zombie's never
  // descends among the other zombies' long look-ahead boxes.
  std::vector<std::unique_ptr<b2DynamicTree>> trees;
  std::vector<Record> records;
  std::vector<Geometry> geometry;  // one per record
  std::int32_t firstFree = -1;
  std::uint32_t nextSerial = 1;
  std::size_t live = 0;
  std::size_t touchingPairs = 0;
  bool stepping = false;
  StepCounts counts;

  std::vector<Pair> pairs;   // candidates, sorted by key
  std::vector<Pair> merged;  // the next step's `pairs`, swapped in
  std::vector<Pair> found;   // what this step's tree queries saw
  std::vector<Pair> fresh;   // began this step, in delivery order

  // Records to refresh at the next step: new, resized, or under an object
  // that moved (the world queues those, World::track). Each is listed once,
  // while its `queued` flag is set; a record freed while listed keeps its
  // flag, so reusing it never lists it twice.
  std::vector<std::int32_t> queue;
  // First record of a collider on each object, by the object's slot index.
  std::vector<std::int32_t> firstOnObject;

  bool alive(std::int32_t r, std::uint32_t serial) const {
    return records[static_cast<std::size_t>(r)].serial == serial;
  }
  Record& rec(std::int32_t r) { return records[static_cast<std::size_t>(r)]; }
  const Record& rec(std::int32_t r) const { return records[static_cast<std::size_t>(r)]; }
  Geometry& geo(std::int32_t r) { return geometry[static_cast<std::size_t>(r)]; }
  const Geometry& geo(std::int32_t r) const { return geometry[static_cast<std::size_t>(r)]; }

  const Pair* find(std::uint64_t key, std::size_t count) const {
    const auto end = pairs.begin() + static_cast<std::ptrdiff_t>(count);
    const auto it = std::lower_bound(pairs.begin(), end, Pair{key, 0, 0});
    return it != end && it->key == key ? &*it : nullptr;
  }

  b2DynamicTree& tree(const Record& r) { return *trees[static_cast<std::size_t>(r.layer + 1)]; }
  const b2DynamicTree& tree(const Record& r) const {
    return *trees[static_cast<std::size_t>(r.layer + 1)];
  }

  /// Fresh, empty trees for the matrix's layers; every proxy is gone.
  void makeTrees() {
    trees.clear();
    for (std::size_t i = 0; i <= matrix.layers.size(); ++i)
      trees.push_back(std::make_unique<b2DynamicTree>());
    for (Record& r : records) r.proxy = -1;
  }

  void enqueue(std::int32_t index) {
    Record& r = rec(index);
    if (r.queued) return;
    r.queued = true;
    queue.push_back(index);
  }

  /// Lists every collider at or below `o`, skipping subtrees without any.
  void enqueueSubtree(const SceneObject& o) {
    const std::uint32_t slot = o.id().index;
    if (slot < firstOnObject.size())
      for (std::int32_t r = firstOnObject[slot]; r >= 0; r = rec(r).next) enqueue(r);
    for (const ObjectId child : o.children())
      if (const SceneObject* c = world.resolve(child); c && World::trackedBelow(*c) > 0)
        enqueueSubtree(*c);
  }

  void dropPairsOf(std::int32_t r) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [this, r](const Pair& p) {
                                 if (p.a != r && p.b != r) return false;
                                 if (p.touching()) --touchingPairs;
                                 return true;
                               }),
                pairs.end());
  }

  // --- world shapes -------------------------------------------------------

  /// Brings the record's world transform up to date; true when it changed.
  bool refreshTransform(Record& r, Geometry& g) {
    const SceneObject* o = &r.collider->object();
    bool changed = false;
    int d = 0;
    for (; o && d < kCachedDepth; o = o->parent(), ++d) {
      Link& l = g.links[static_cast<std::size_t>(d)];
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
      changed = r.depth != kCachedDepth + 1 || !sameAffine(w, g.world);
      r.depth = kCachedDepth + 1;
      g.world = w;
      return changed;
    }
    if (d != r.depth) changed = true;
    r.depth = d;
    if (!changed) return false;
    const Link& root = g.links[static_cast<std::size_t>(d - 1)];
    Affine w{root.linear, root.position};
    for (int i = d - 2; i >= 0; --i) {
      const Link& l = g.links[static_cast<std::size_t>(i)];
      w = w * Affine{l.linear, l.position};
    }
    g.world = w;
    return true;
  }

  /// Rebuilds the world shape from the cached transform; false when the shape
  /// has collapsed (zero size or scale) and cannot touch anything.
  bool buildShape(Record& r, Geometry& g, bool resized) {
    // Colliders mostly just travel: while the linear part (rotation, scale,
    // size, offset) stays, the shape relative to the origin is kept and only
    // the translation is added again, which gives the very same floats as
    // transforming every point afresh.
    if (resized || !g.built || !sameLinear(g.linear, g.world.linear)) sizeShape(r, g);
    if (!g.solid) return false;
    const b2Vec2 t{g.world.translation.x, g.world.translation.y};
    if (r.isBox) {
      b2Vec2 lo = g.corners[0] + t, hi = lo;
      for (int i = 0; i < 4; ++i) {
        const b2Vec2 v = g.corners[i] + t;
        g.box.v[i] = {v.x, v.y};
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
      }
      r.aabb.lowerBound = lo;
      r.aabb.upperBound = hi;
      return true;
    }
    const b2Vec2 p = g.corners[0] + t;
    const b2Vec2 extent{g.circle.m_radius, g.circle.m_radius};
    g.circle.m_p = p;
    r.aabb.lowerBound = p - extent;
    r.aabb.upperBound = p + extent;
    return true;
  }

  /// Recomputes the origin-relative shape from the world transform's linear
  /// part: box corners in winding order with their normals, or the circle's
  /// centre and radius. Leaves `solid` false when the shape has collapsed.
  void sizeShape(Record& r, Geometry& g) {
    const Collider& c = *r.collider;
    const Mat3& m = g.world.linear;
    g.linear = m;
    g.built = true;
    g.solid = false;
    const Vec3 centre = c.offset_;
    auto place = [&m](Vec3 p) {
      const Vec3 w = m * p;
      return b2Vec2{w.x, w.y};
    };
    if (r.isBox) {
      const Vec2 half = static_cast<const BoxCollider&>(c).size() * 0.5f;
      const b2Vec2 pts[4] = {
          place(centre + Vec3{-half.x, -half.y, 0}), place(centre + Vec3{half.x, -half.y, 0}),
          place(centre + Vec3{half.x, half.y, 0}), place(centre + Vec3{-half.x, half.y, 0})};
      // A box collapsed to a line or a point (zero size or scale, or seen
      // edge-on through a tilt) cannot touch anything.
      const b2Vec2 e1 = pts[1] - pts[0], e2 = pts[3] - pts[0];
      const float l1 = e1.Length(), l2 = e2.Length();
      if (!(l1 >= b2_linearSlop && l2 >= b2_linearSlop)) return;
      const float area = cross(e1, e2);
      if (!(std::fabs(area) >= 1e-3f * l1 * l2)) return;
      // The four corners of an affine image of a rectangle are already its
      // convex hull, in order; mirroring only reverses the winding.
      const bool ccw = area > 0;
      for (int i = 0; i < 4; ++i) g.corners[i] = pts[ccw ? i : 3 - i];
      for (int i = 0; i < 4; ++i) {
        b2Vec2 n = b2Cross(g.corners[(i + 1) % 4] - g.corners[i], 1.0f);
        n.Normalize();
        g.box.n[i] = {n.x, n.y};
      }
      // The corners are symmetric about the centre, so it is their mean.
      g.boundCentre = 0.5f * (g.corners[0] + g.corners[2]);
      g.boundRadius = 0;
      for (const b2Vec2& v : g.corners)
        g.boundRadius = std::max(g.boundRadius, (v - g.boundCentre).Length());
      g.solid = true;
      return;
    }
    const float radius = static_cast<const CircleCollider&>(c).radius();
    const float sx = std::hypot(m.m[0][0], m.m[1][0]);
    const float sy = std::hypot(m.m[0][1], m.m[1][1]);
    const float worldRadius = radius * std::max(sx, sy);
    if (!(worldRadius > 0)) return;
    g.corners[0] = place(centre);
    g.circle.m_radius = worldRadius;
    g.boundCentre = g.corners[0];
    g.boundRadius = worldRadius;
    g.solid = true;
  }

  bool overlap(std::int32_t a, std::int32_t b) const {
    const Record& x = rec(a);
    const Record& y = rec(b);
    if (x.proxy < 0 || y.proxy < 0) return false;
    if (!b2TestOverlap(x.aabb, y.aabb)) return false;
    const Geometry& g = geo(a);
    const Geometry& h = geo(b);
    // Rotated boxes fill their boxes poorly; the bounding circles cut most
    // of the near misses that remain for a fraction of a GJK run. The slack
    // dwarfs float error at course coordinates, so the cut never rejects a
    // pair the shape test would accept.
    const b2Vec2 ga{g.world.translation.x, g.world.translation.y};
    const b2Vec2 hb{h.world.translation.x, h.world.translation.y};
    const b2Vec2 apart = (hb + h.boundCentre) - (ga + g.boundCentre);
    const float reach = g.boundRadius + h.boundRadius + kBoundSlack;
    if (b2Dot(apart, apart) > reach * reach) return false;
    // Circles and boxes have direct tests; Box2D's GJK would spend most of
    // the step on them.
    if (!x.isBox && !y.isBox)
      return circlesOverlap({g.circle.m_p.x, g.circle.m_p.y}, g.circle.m_radius,
                            {h.circle.m_p.x, h.circle.m_p.y}, h.circle.m_radius);
    if (x.isBox && y.isBox) return quadsOverlap(g.box, h.box);
    if (y.isBox)
      return circleQuadOverlap({g.circle.m_p.x, g.circle.m_p.y}, g.circle.m_radius, h.box);
    return circleQuadOverlap({h.circle.m_p.x, h.circle.m_p.y}, h.circle.m_radius, g.box);
  }

  /// Updates the record's shape and tree proxy: sets `moved` when the shape
  /// changed and `requery` when its tree box did.
  void refresh(std::int32_t index) {
    Record& r = rec(index);
    Geometry& g = geo(index);
    const bool transformChanged = refreshTransform(r, g);
    r.moved = r.fresh || transformChanged || r.collider->dirty_;
    r.requery = r.fresh;
    if (!r.moved) return;
    const bool resized = r.collider->dirty_;
    r.collider->dirty_ = false;
    const b2AABB before = r.aabb;
    if (!buildShape(r, g, resized)) {
      if (r.proxy >= 0) tree(r).DestroyProxy(r.proxy);
      r.proxy = -1;
      r.requery = true;  // its pairs go
      return;
    }
    if (r.proxy < 0) {
      r.proxy = tree(r).CreateProxy(fatten(r.aabb, b2Vec2_zero),
                                    reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
      r.requery = true;
      return;
    }
    // Most steps the tight box is still inside the tree box and the tree is
    // left alone; MoveProxy reinserts (and asks for a re-query) only when it
    // left, or when the tree box has grown far too loose to be useful.
    const b2AABB& held = tree(r).GetFatAABB(r.proxy);
    if (held.Contains(r.aabb) && !tooLoose(held, r.aabb)) return;
    const b2AABB loose = fatten(r.aabb, r.aabb.GetCenter() - before.GetCenter());
    if (tree(r).MoveProxy(r.proxy, loose, b2Vec2_zero)) r.requery = true;
  }

  // --- the step -------------------------------------------------------------

  // Tree query for one record whose tree box changed: collects every
  // candidate it sees, known or not; the merge in findContacts() sorts that
  // out in one pass instead of a search per hit.
  struct Query {
    Impl* world;
    const b2DynamicTree* tree;  // the one being walked: a layer `self` touches
    std::int32_t self;
    bool QueryCallback(std::int32_t proxy) {
      const auto other =
          static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(tree->GetUserData(proxy)));
      if (other == self) return true;
      const Record& me = world->rec(self);
      const Record& them = world->rec(other);
      // Tree boxes overlap symmetrically: when both were queried, the earlier
      // record's query already found this one.
      if (them.requery && other < self) return true;
      const std::uint64_t key = pairKey(me.serial, them.serial);
      if (me.serial < them.serial)
        world->found.push_back({key, self, other});
      else
        world->found.push_back({key, other, self});
      return true;
    }
  };

  bool treeBoxesOverlap(const Record& a, const Record& b) const {
    if (a.proxy < 0 || b.proxy < 0) return false;
    return b2TestOverlap(tree(a).GetFatAABB(a.proxy), tree(b).GetFatAABB(b.proxy));
  }

  /// Tests the pair's shapes; returns its new flags and records a begin.
  std::uint32_t test(const Pair& p, std::uint32_t flags) {
    ++counts.tested;
    const bool now = overlap(p.a, p.b);
    const bool was = flags & Pair::kTouching;
    if (now && !was) {
      ++touchingPairs;
      fresh.push_back({p.key, p.a, p.b, Pair::kTouching | Pair::kTested});
    } else if (!now && was) {
      --touchingPairs;
    }
    return Pair::kTested | (now ? Pair::kTouching : 0);
  }

  void findContacts() {
    // Objects moved since the last step, resolved now so that ones destroyed
    // meanwhile drop out.
    world.takeMoved([this](const SceneObject& o) { enqueueSubtree(o); });
    // Records freed since they were listed drop out here; the rest are
    // refreshed. Nothing else can have changed its world shape.
    std::size_t listed = 0;
    for (const std::int32_t i : queue) {
      Record& r = rec(i);
      if (r.serial == 0) {
        r.queued = false;
        continue;
      }
      queue[listed++] = i;
      refresh(i);
    }
    queue.resize(listed);
    counts = {};
    counts.refreshed = listed;
    found.clear();
    for (const std::int32_t i : queue) {
      const Record& r = rec(i);
      if (!r.requery || r.proxy < 0) continue;
      ++counts.queried;
      const b2AABB& box = tree(r).GetFatAABB(r.proxy);
      for (std::size_t t = 0; t < trees.size(); ++t) {
        if (!matrix.interacts(r.layer, static_cast<int>(t) - 1)) continue;
        Query q{this, trees[t].get(), i};
        trees[t]->Query(&q, box);
      }
    }
    // A query reports each proxy once and mutual finds are skipped above, so
    // keys in `found` are unique; only their order is missing.
    std::sort(found.begin(), found.end());

    // Known candidates are updated in place (and those whose tree boxes came
    // apart dropped), which keeps them in key order.
    fresh.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0, n = pairs.size(); i < n; ++i) {
      const Pair p = pairs[i];
      const Record& a = rec(p.a);
      const Record& b = rec(p.b);
      if ((a.requery || b.requery) && !treeBoxesOverlap(a, b)) {
        if (p.flags & Pair::kTouching) --touchingPairs;
        continue;
      }
      std::uint32_t flags = p.flags;
      if (a.moved || b.moved || !(flags & Pair::kTested)) flags = test(p, flags);
      pairs[kept++] = {p.key, p.a, p.b, flags};
    }
    pairs.resize(kept);

    // What the queries saw that is not known yet is tested and merged in.
    // Known ones were handled above: both lists are in key order, so one pass
    // over them picks out the new.
    std::size_t added = 0;
    const std::size_t before = fresh.size();
    for (std::size_t i = 0, j = 0; j < found.size(); ++j) {
      while (i < kept && pairs[i].key < found[j].key) ++i;
      if (i < kept && pairs[i].key == found[j].key) continue;
      const Pair& p = found[j];
      found[added++] = {p.key, p.a, p.b, test(p, 0)};
    }
    if (added != 0) {
      merged.resize(kept + added);
      std::merge(pairs.begin(), pairs.end(), found.begin(),
                 found.begin() + static_cast<std::ptrdiff_t>(added), merged.begin());
      pairs.swap(merged);
      // New pairs that began go in among the others in delivery order.
      if (fresh.size() != before && before != 0) std::sort(fresh.begin(), fresh.end());
    }

    for (const std::int32_t k : queue) {
      Record& r = rec(k);
      r.fresh = r.moved = r.requery = r.queued = false;
    }
    queue.clear();
    counts.candidates = pairs.size();
  }

  /// One side of a pair that began, taken before any handler runs: handlers
  /// may free the records, and the other side still needs this collider.
  struct Side {
    Collider* collider;
    ObjectId object;
    std::int32_t record;
    std::uint32_t serial;
  };
  struct Began {
    Side a, b;
  };
  std::vector<Began> began;  // `fresh` with its colliders, during delivery

  Side side(std::int32_t r) const {
    const Record& x = rec(r);
    return {x.collider, x.collider->object().id(), r, x.serial};
  }

  /// Calls onTriggerEnter(other) on each component of `target`'s object for as
  /// long as the target's collider takes part (its record still holds it, so
  /// its object is active and it is enabled) and the other's collider exists.
  /// The other may have left the world meanwhile: it did touch this step.
  void notify(const Side& target, const Side& other) {
    auto live = [&] {
      return alive(target.record, target.serial) &&
             (alive(other.record, other.serial) || world.resolve(other.object) != nullptr);
    };
    // Handlers may attach components, so the size is read every time.
    for (std::size_t i = 0;; ++i) {
      if (!live()) return;
      SceneObject& o = target.collider->object();
      if (i >= o.components().size()) return;
      o.components()[i]->onTriggerEnter(*other.collider);
    }
  }

  void deliver() {
    // Handlers never touch `fresh`: joining and leaving only change records
    // and `pairs`, and a nested step() is refused. A handler that silences
    // its own object (or collider) silences only that side: the other was
    // touched all the same.
    began.clear();
    for (const Pair& p : fresh) began.push_back({side(p.a), side(p.b)});
    fresh.clear();
    for (const Began& p : began) {
      notify(p.a, p.b);
      notify(p.b, p.a);
    }
    began.clear();
  }
};

TriggerWorld::TriggerWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

TriggerWorld::~TriggerWorld() {
  // Colliders that outlive the world (never, with the engine's teardown order)
  // must not call back into it, nor their objects report moves to it.
  for (Record& r : impl_->records)
    if (r.serial != 0) {
      impl_->world.track(r.collider->object(), -1);
      r.collider->slot_ = -1;
      r.collider->triggerWorld_ = nullptr;
    }
  impl_->world.dropMoved();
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
    w.firstFree = w.rec(index).next;
  } else {
    index = static_cast<std::int32_t>(w.records.size());
    w.records.emplace_back();
    w.geometry.emplace_back();
  }
  Record& r = w.rec(index);
  r.collider = &c;
  r.serial = w.nextSerial++;
  r.proxy = -1;
  r.layer = w.matrix.index(c.layer());
  r.isBox = c.shape() == Collider::Shape::Box;
  w.geo(index).built = false;
  r.fresh = true;
  r.moved = false;
  r.depth = 0;
  SceneObject& o = c.object();
  const std::uint32_t slot = o.id().index;
  if (slot >= w.firstOnObject.size()) w.firstOnObject.resize(slot + 1, -1);
  r.next = w.firstOnObject[slot];
  w.firstOnObject[slot] = index;
  w.world.track(o, 1);
  c.slot_ = index;
  w.enqueue(index);
  ++w.live;
}

void TriggerWorld::remove(Collider& c) {
  Impl& w = *impl_;
  const std::int32_t index = c.slot_;
  if (index < 0) return;
  Record& r = w.rec(index);
  if (r.proxy >= 0) w.tree(r).DestroyProxy(r.proxy);
  SceneObject& o = c.object();
  for (std::int32_t* link = &w.firstOnObject[o.id().index]; *link >= 0; link = &w.rec(*link).next)
    if (*link == index) {
      *link = r.next;
      break;
    }
  w.world.track(o, -1);
  r.proxy = -1;
  r.collider = nullptr;
  r.serial = 0;
  r.next = w.firstFree;
  w.firstFree = index;
  w.dropPairsOf(index);
  c.slot_ = -1;
  --w.live;
}

void TriggerWorld::setLayerMatrix(LayerMatrix m) {
  Impl& w = *impl_;
  w.matrix = std::move(m);
  w.makeTrees();  // layer indices change; every record re-enters as fresh below
  for (std::size_t i = 0; i < w.records.size(); ++i) {
    Record& r = w.records[i];
    if (r.serial == 0) continue;
    r.layer = w.matrix.index(r.collider->layer());
    r.fresh = true;  // pairs the new matrix allows are looked for at once
    w.enqueue(static_cast<std::int32_t>(i));
  }
  w.pairs.erase(std::remove_if(w.pairs.begin(), w.pairs.end(),
                               [&w](const Pair& p) {
                                 if (w.matrix.interacts(w.rec(p.a).layer, w.rec(p.b).layer))
                                   return false;
                                 if (p.touching()) --w.touchingPairs;
                                 return true;
                               }),
                w.pairs.end());
}

void TriggerWorld::colliderChanged(Collider& c) {
  if (c.slot_ >= 0) impl_->enqueue(c.slot_);
}

const LayerMatrix& TriggerWorld::layerMatrix() const {
  return impl_->matrix;
}

std::size_t TriggerWorld::colliderCount() const {
  return impl_->live;
}

const TriggerWorld::StepCounts& TriggerWorld::lastStep() const {
  return impl_->counts;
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
  return p && p->touching();
}

}  // namespace fl
