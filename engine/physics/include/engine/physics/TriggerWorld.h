#pragma once
// The trigger world: finds where colliders begin to overlap and tells both
// objects. The engine owns one and calls step() once a frame, in the contacts
// phase (after animation, before end-of-frame routines; see Engine.h).
//
// Contract of step():
//  - Each pair of colliders that overlaps now and did not at the previous
//    step is reported once: every component of A's object gets
//    onTriggerEnter(B's collider), then every component of B's object gets
//    onTriggerEnter(A's collider). A pair that stays in contact reports
//    nothing more; once it separates, meeting again reports again.
//  - A collider that stops taking part (disabled, object deactivated or
//    destroyed) loses its contacts; when it comes back while still
//    overlapping, the overlap is new.
//  - Pairs are delivered in a fixed order: by the moment each collider joined
//    the world, earlier first, and A is the one that joined first.
//  - Handlers may move, activate, deactivate, re-parent, spawn or destroy
//    anything. A pair whose collider stopped taking part during the step is
//    not delivered (or not delivered further); changes made by handlers are
//    seen at the next step.
//  - Layer pairs the LayerMatrix ignores are never tested.
//
// The broad phase is Box2D's dynamic AABB tree; shapes are tested directly
// (ShapeOverlap.h), as Box2D's generic test would answer them. The world
// queues transform writes on objects under which colliders sit
// (World::track); only those colliders (and new or resized ones) are looked
// at, only those whose world shape changed are queried and re-tested, and a
// steady step allocates nothing.
#include <cstddef>
#include <memory>

#include "engine/physics/LayerMatrix.h"

namespace fl {

class World;
class Collider;
class SceneObject;

class TriggerWorld {
 public:
  explicit TriggerWorld(World& world);
  ~TriggerWorld();
  TriggerWorld(const TriggerWorld&) = delete;
  TriggerWorld& operator=(const TriggerWorld&) = delete;

  /// Finds the overlaps that began and delivers them (see above).
  void step();

  /// Replaces the layer matrix. Contacts between layers it now ignores are
  /// dropped silently; overlaps it newly allows are reported at the next step.
  /// Meant for start-up: the next step queries every collider.
  void setLayerMatrix(LayerMatrix m);
  const LayerMatrix& layerMatrix() const;

  /// Colliders taking part now.
  std::size_t colliderCount() const;
  /// Pairs in contact as of the last step (minus those that left since).
  std::size_t contactCount() const;
  /// Whether `a` and `b` were in contact at the last step.
  bool touching(const Collider& a, const Collider& b) const;

  /// What the last step looked at, for watching the cost of a long run:
  /// colliders whose shape was brought up to date (moved, new or resized),
  /// those of them that asked the tree for new candidates, candidate pairs
  /// held after the step, and pairs whose shapes were tested.
  struct StepCounts {
    std::size_t refreshed = 0, queried = 0, candidates = 0, tested = 0;
  };
  const StepCounts& lastStep() const;

 private:
  friend class Collider;
  void add(Collider& c);
  void remove(Collider& c);
  /// The collider's shape or offset changed.
  void colliderChanged(Collider& c);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
