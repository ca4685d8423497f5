#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace fl {

namespace {
float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Whether every corner of `q` lies beyond one of `p`'s edges.
bool separatedByEdgeOf(const Quad& p, const Quad& q) {
  for (int i = 0; i < 4; ++i) {
    const Vec2 n = p.n[i];
    const float edge = dot(n, p.v[i]);
    float nearest = dot(n, q.v[0]);
    for (int k = 1; k < 4; ++k) nearest = std::min(nearest, dot(n, q.v[k]));
    if (nearest > edge) return true;
  }
  return false;
}
}  // namespace

bool circlesOverlap(Vec2 a, float ra, Vec2 b, float rb) {
  const Vec2 d = b - a;
  const float reach = ra + rb;
  return dot(d, d) <= reach * reach;
}

bool circleQuadOverlap(Vec2 c, float r, const Quad& q) {
  // The edge the centre lies furthest beyond: past it by more than the
  // radius settles it at once, and inside every edge the centre is inside
  // the shape. Otherwise the nearest point of a convex shape is on that edge
  // or at one of its ends (as Box2D's polygon-circle manifold reasons).
  int face = 0;
  float deepest = dot(q.n[0], c - q.v[0]);
  for (int i = 1; i < 4; ++i) {
    const float s = dot(q.n[i], c - q.v[i]);
    if (s > deepest) {
      deepest = s;
      face = i;
    }
  }
  if (deepest > r) return false;
  if (deepest <= 0) return true;
  const Vec2 a = q.v[face], b = q.v[(face + 1) % 4];
  if (dot(c - a, b - a) <= 0) return dot(c - a, c - a) <= r * r;
  if (dot(c - b, a - b) <= 0) return dot(c - b, c - b) <= r * r;
  return true;  // over the edge itself, and within the radius of it
}

bool quadsOverlap(const Quad& a, const Quad& b) {
  // Two convex polygons are apart exactly when an edge normal of one of them
  // separates them.
  return !separatedByEdgeOf(a, b) && !separatedByEdgeOf(b, a);
}

}  // namespace fl
