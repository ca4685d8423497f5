#pragma once
// A trigger collider: a shape on a scene object whose overlaps with other
// colliders are reported, never resolved. There is no solid collision in the
// game; every collider is a trigger.
//
// The shape sits at `offset` in the owner's own frame and follows its world
// transform (position, rotation incl. a Y of 180 that mirrors, scale incl.
// negative scale, parents). A collider takes part in overlap tests while its
// own flag is on and its object is active in the hierarchy; the moment either
// stops, its contacts are forgotten, so turning it back on while still
// overlapping reports the overlap again (see TriggerWorld).
//
// Shape, offset and layer may be changed at any time; the world picks the
// change up at its next step. Changing the layer of a collider that takes part
// forgets its contacts, like switching it off and on.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

class TriggerWorld;
template <class T>
class TypeBuilder;

class Collider : public Component {
 public:
  enum class Shape { Box, Circle };

  ~Collider() override;

  Shape shape() const { return shape_; }

  /// Centre of the shape in the owner's own frame.
  Vec2 offset() const { return offset_.xy(); }
  void setOffset(Vec2 o);

  /// The collider's own flag (animation clips switch it).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  /// Layer name, checked against the world's LayerMatrix; "default" unless set.
  const std::string& layer() const { return layer_; }
  void setLayer(std::string name);

  /// True while the collider takes part in overlap tests.
  bool inWorld() const { return slot_ >= 0; }

  void onEnable() override;
  void onDisable() override;

 protected:
  explicit Collider(Shape s) : shape_(s) {}
  void shapeChanged();
  /// Declares the content fields every collider has: "offset", "enabled", "layer".
  template <class T>
  static void reflectCommon(TypeBuilder<T>& t);

 private:
  friend class TriggerWorld;
  void refreshMembership();

  Shape shape_;
  // Vec3 so that content reads it with the common vector codec; z is unused.
  Vec3 offset_;
  bool enabled_ = true;
  std::string layer_ = "default";

  bool objectActive_ = false;             // between onEnable and onDisable
  bool dirty_ = true;                     // shape or offset changed since the world last looked
  TriggerWorld* triggerWorld_ = nullptr;  // the world it joined, while slot_ >= 0
  std::int32_t slot_ = -1;                // the world's record of it, -1 when not taking part
};

}  // namespace fl
