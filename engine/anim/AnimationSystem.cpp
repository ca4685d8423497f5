#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace fl {

AnimationSystem::AnimationSystem(World& w) : world_(w) {
  animators_.reserve(256);
}

void AnimationSystem::add(Animator& a) {
  if (a.listIndex_ >= 0) return;
  a.listIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(&a);
  ++live_;
}

void AnimationSystem::remove(Animator& a) {
  if (a.listIndex_ < 0) return;
  // Only null the slot: remove() runs inside step() when an event handler
  // deactivates an object, and the walk must not see the vector shift.
  animators_[static_cast<std::size_t>(a.listIndex_)] = nullptr;
  a.listIndex_ = -1;
  --live_;
  dirty_ = true;
}

void AnimationSystem::compact() {
  if (!dirty_) return;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  for (std::size_t i = 0; i < animators_.size(); ++i)
    animators_[i]->listIndex_ = static_cast<int>(i);
  dirty_ = false;
}

void AnimationSystem::step(float dt) {
  compact();
  const float unscaled = world_.time().unscaledDeltaTime;
  // Those added during the walk wait for the next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->advance(a->unscaledTime_ ? unscaled : dt);
  compact();
}

}  // namespace fl
