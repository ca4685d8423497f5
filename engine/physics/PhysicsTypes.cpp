/*
 * Describes the collider types' fields to the type registry and lets animation tracks switch
 * colliders on and off.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/AnimProperty.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

namespace fl {

// The casts turn pointers to Collider's members into pointers to T's members, so each shape's
// builder accepts the shared fields.
template <class T>
void Collider::reflectCommon(TypeBuilder<T>& t) {
  t.field("offset", static_cast<Vec3 T::*>(&Collider::offset_))
      .field("enabled", static_cast<bool T::*>(&Collider::enabled_))
      .field("layer", static_cast<std::string T::*>(&Collider::layer_));
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("size", &BoxCollider::size_).range(0, 1e4);
  reflectCommon(t);
}

void CircleCollider::reflect(TypeBuilder<CircleCollider>& t) {
  t.field("radius", &CircleCollider::radius_).range(0, 1e4);
  reflectCommon(t);
}

void registerPhysicsTypes() {
  registerType<BoxCollider>("BoxCollider");
  registerType<CircleCollider>("CircleCollider");

  // Clips switch catch and notice zones on for a moment (a zombie's lunge):
  // every collider on the target object follows the track.
  registerAnimProperty(
      "collider.enabled", AnimValueKind::Bool,
      [](SceneObject& o, const AnimValue& v) {
        // Going through setEnabled() rather than writing the flag makes each collider join or
        // leave the trigger world at once.
        for (const auto& c : o.components())
          if (auto* col = dynamic_cast<Collider*>(c.get())) col->setEnabled(v.flag);
      },
      [](SceneObject& o, AnimValue& out) {
        // Reads just the one collider getComponent() returns; without one, `out` stays untouched
        // and false tells the caller so.
        auto* col = o.getComponent<Collider>();
        if (!col) return false;
        out.flag = col->enabled();
        return true;
      });
}

}  // namespace fl
