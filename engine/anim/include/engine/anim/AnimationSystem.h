#pragma once
// Advances every enabled Animator of an active object once per frame, in the
// animation phase (Engine.h), with the scaled frame time (or the real one
// for animators on unscaled time).
//
// Animators register when their object activates and leave when it
// deactivates or is destroyed. Event handlers may activate, deactivate or
// play anything: an animator that leaves during the step is skipped, one that
// joins waits for the next frame. A steady frame allocates nothing.
#include <cstddef>
#include <vector>

namespace fl {

class World;
class Animator;

class AnimationSystem {
 public:
  explicit AnimationSystem(World& w);
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void step(float dt);
  /// Registered animators (enabled or not).
  std::size_t animatorCount() const { return live_; }

 private:
  friend class Animator;
  void add(Animator& a);
  void remove(Animator& a);
  void compact();

  World& world_;
  std::vector<Animator*> animators_;  // null where one left mid-step
  std::size_t live_ = 0;
  bool dirty_ = false;
};

}  // namespace fl
