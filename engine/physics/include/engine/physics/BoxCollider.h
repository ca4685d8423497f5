#pragma once
// A rectangular trigger of `size` (full width and height in the owner's own
// frame), centred on the collider's offset. In the world it is the owner's
// transform applied to its four corners, so rotation, mirroring and shear
// from scaled parents all show.
#include "engine/physics/Collider.h"

namespace fl {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}

  Vec2 size() const { return size_.xy(); }
  void setSize(Vec2 s) {
    size_ = {s.x, s.y, 0};
    shapeChanged();
  }

  /// Content fields: "size", "offset", "enabled", "layer".
  static void reflect(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1, 1, 0};
};

}  // namespace fl
