#pragma once
// A round trigger of `radius` in the owner's own frame, centred on the
// collider's offset. It stays round in the world: the radius is scaled by the
// larger of the owner's world x and y scales.
#include "engine/physics/Collider.h"

namespace fl {

class CircleCollider final : public Collider {
 public:
  CircleCollider() : Collider(Shape::Circle) {}

  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    shapeChanged();
  }

  /// Content fields: "radius", "offset", "enabled", "layer".
  static void reflect(TypeBuilder<CircleCollider>& t);

 private:
  float radius_ = 0.5f;
};

}  // namespace fl
