#pragma once
// Direct overlap tests for the trigger colliders' two world shapes: a circle,
// and a box seen through any rotation and scale (a convex quadrilateral,
// a parallelogram). They answer what Box2D's generic GJK test answers, for a
// fraction of its cost; on shapes that only touch, within float rounding,
// either answer may come out. Touching counts as overlapping.
#include "engine/core/Math.h"

namespace fl {

/// A convex quadrilateral: corners in counter-clockwise order and the unit
/// outward normal of the edge from each corner to the next.
struct Quad {
  Vec2 v[4];
  Vec2 n[4];
};

/// Circles at `a` and `b` of radii `ra` and `rb`.
bool circlesOverlap(Vec2 a, float ra, Vec2 b, float rb);
/// A circle at `c` of radius `r` and a quadrilateral.
bool circleQuadOverlap(Vec2 c, float r, const Quad& q);
/// Two quadrilaterals, by separating axes (their edge normals).
bool quadsOverlap(const Quad& a, const Quad& b);

}  // namespace fl
