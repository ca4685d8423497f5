#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/ShapeOverlap.h"

namespace fl {
namespace {

// A box of half-size (hx, hy) through a 2D linear map (a tilt in 3D makes a
// shear) and moved to `at`: the shape a BoxCollider takes in the world.
Quad quadOf(float hx, float hy, const float m[2][2], Vec2 at) {
  const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  Vec2 p[4];
  for (int i = 0; i < 4; ++i)
    p[i] = {m[0][0] * local[i].x + m[0][1] * local[i].y + at.x,
            m[1][0] * local[i].x + m[1][1] * local[i].y + at.y};
  const float area = (p[1].x - p[0].x) * (p[3].y - p[0].y) - (p[1].y - p[0].y) * (p[3].x - p[0].x);
  Quad q;
  for (int i = 0; i < 4; ++i) q.v[i] = p[area > 0 ? i : 3 - i];
  for (int i = 0; i < 4; ++i) {
    const Vec2 e = q.v[(i + 1) % 4] - q.v[i];
    const float len = std::hypot(e.x, e.y);
    q.n[i] = {e.y / len, -e.x / len};
  }
  return q;
}

b2PolygonShape polygonOf(const Quad& q) {
  b2Vec2 v[4];
  for (int i = 0; i < 4; ++i) v[i] = {q.v[i].x, q.v[i].y};
  b2PolygonShape s;
  s.Set(v, 4);
  s.m_radius = 0;  // triggers have no skin
  return s;
}

b2CircleShape circleOf(Vec2 c, float r) {
  b2CircleShape s;
  s.m_p = {c.x, c.y};
  s.m_radius = r;
  return s;
}

// Box2D's answer, and the gap between the shapes (0 when they overlap).
struct Generic {
  bool overlap;
  float gap;
};
Generic generic(const b2Shape& a, const b2Shape& b) {
  const b2Transform id{b2Vec2_zero, b2Rot{0}};
  b2DistanceInput in;
  in.proxyA.Set(&a, 0);
  in.proxyB.Set(&b, 0);
  in.transformA = id;
  in.transformB = id;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return {b2TestOverlap(&a, 0, &b, 0, id, id), out.distance};
}

// Shapes that only touch may go either way: float rounding decides.
constexpr float kTouching = 1e-4f;

struct RandomShapes {
  Random rng{20240611};
  Vec2 place() { return {rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f)}; }
  float radius() { return rng.range(0.05f, 1.5f); }
  Quad quad() {
    // Rotated, unevenly scaled, mirrored at times and tilted into a shear.
    const float a = rng.range(0.0f, 6.2831853f), sx = rng.range(0.1f, 2.0f),
                sy = rng.range(0.1f, 2.0f) * (rng.value() < 0.2f ? -1.0f : 1.0f),
                shear = rng.value() < 0.3f ? rng.range(-0.8f, 0.8f) : 0.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float m[2][2] = {{c * sx, (shear * c - s) * sy}, {s * sx, (shear * s + c) * sy}};
    return quadOf(rng.range(0.05f, 1.5f), rng.range(0.05f, 1.5f), m, place());
  }
};

struct Tally {
  int overlaps = 0, apart = 0, disagreements = 0;
  void add(bool direct, const Generic& g, const std::string& what) {
    (g.overlap ? overlaps : apart) += 1;
    if (direct == g.overlap) return;
    if (g.gap < kTouching) return;  // touching, within rounding
    if (++disagreements <= 5)
      ADD_FAILURE() << what << ": direct " << direct << ", generic " << g.overlap << ", gap "
                    << g.gap;
  }
  // Both answers are well represented, so neither is won by default.
  void expectBalanced() const {
    EXPECT_GT(overlaps, 10000);
    EXPECT_GT(apart, 10000);
    EXPECT_EQ(disagreements, 0);
  }
};

constexpr int kCases = 100000;

TEST(ShapeOverlap, CirclesAnswerAsTheGenericTestOnRandomPlacements) {
  RandomShapes r;
  Tally t;
  for (int i = 0; i < kCases; ++i) {
    const Vec2 a = r.place(), b = r.place();
    const float ra = r.radius(), rb = r.radius();
    t.add(circlesOverlap(a, ra, b, rb), generic(circleOf(a, ra), circleOf(b, rb)), "circles");
  }
  t.expectBalanced();
}

TEST(ShapeOverlap, CircleAndBoxAnswerAsTheGenericTestOnRandomPlacements) {
  RandomShapes r;
  Tally t;
  for (int i = 0; i < kCases; ++i) {
    const Quad q = r.quad();
    const Vec2 c = r.place();
    const float rad = r.radius();
    t.add(circleQuadOverlap(c, rad, q), generic(circleOf(c, rad), polygonOf(q)), "circle-box");
  }
  t.expectBalanced();
}

TEST(ShapeOverlap, BoxesAnswerAsTheGenericTestOnRandomPlacements) {
  RandomShapes r;
  Tally t;
  for (int i = 0; i < kCases; ++i) {
    const Quad a = r.quad(), b = r.quad();
    t.add(quadsOverlap(a, b), generic(polygonOf(a), polygonOf(b)), "boxes");
  }
  t.expectBalanced();
}

// The cases a random table rarely lands on: a shape wholly inside another,
// a circle off a corner but within the corner's box, and shapes that touch.
TEST(ShapeOverlap, ContainmentCornersAndTouching) {
  const float id[2][2] = {{1, 0}, {0, 1}};
  const float turned[2][2] = {{0.70710678f, -0.70710678f}, {0.70710678f, 0.70710678f}};
  const Quad unit = quadOf(1, 1, id, {0, 0});
  EXPECT_TRUE(quadsOverlap(unit, quadOf(0.2f, 0.2f, id, {0.3f, 0.3f}))) << "inside";
  EXPECT_TRUE(quadsOverlap(quadOf(0.2f, 0.2f, turned, {0, 0}), unit)) << "inside, turned";
  EXPECT_TRUE(circleQuadOverlap({0.1f, 0.1f}, 0.05f, unit)) << "circle inside";
  EXPECT_TRUE(circleQuadOverlap({0, 0}, 5, unit)) << "box inside the circle";
  // 0.3 past the corner on each axis is 0.42 from it: in the corner's box,
  // out of reach of a 0.4 circle.
  EXPECT_FALSE(circleQuadOverlap({1.3f, 1.3f}, 0.4f, unit));
  EXPECT_TRUE(circleQuadOverlap({1.3f, 1.3f}, 0.45f, unit));
  // A diamond's point just short of the box's side, and just past it.
  EXPECT_FALSE(quadsOverlap(unit, quadOf(0.5f, 0.5f, turned, {1.75f, 0})));
  EXPECT_TRUE(quadsOverlap(unit, quadOf(0.5f, 0.5f, turned, {1.69f, 0})));
  EXPECT_TRUE(quadsOverlap(unit, quadOf(1, 1, id, {2, 0}))) << "sides touching";
  EXPECT_TRUE(circlesOverlap({0, 0}, 1, {2, 0}, 1)) << "circles touching";
  EXPECT_FALSE(circlesOverlap({0, 0}, 1, {2.001f, 0}, 1));
}

}  // namespace
}  // namespace fl
