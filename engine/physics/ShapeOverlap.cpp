#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

namespace fl {

namespace {
float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Squared distance from `p` to the segment from `a` to `b`.
float segmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = ap - ab * t;
  return dot(d, d);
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
  // The centre beyond an edge by more than the radius settles it at once;
  // inside every edge, the centre is inside the shape.
  float deepest = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const float s = dot(q.n[i], c - q.v[i]);
    if (s > r) return false;
    deepest = std::max(deepest, s);
  }
  if (deepest <= 0) return true;
  float best = segmentDistance2(c, q.v[0], q.v[1]);
  for (int i = 1; i < 4; ++i) best = std::min(best, segmentDistance2(c, q.v[i], q.v[(i + 1) % 4]));
  return best <= r * r;
}

bool quadsOverlap(const Quad& a, const Quad& b) {
  // Two convex polygons are apart exactly when an edge normal of one of them
  // separates them.
  return !separatedByEdgeOf(a, b) && !separatedByEdgeOf(b, a);
}

}  // namespace fl
