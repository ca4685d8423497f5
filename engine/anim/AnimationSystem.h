/*
 * Keeps a reference to an Engine, which must outlive this object.
 */
#pragma once
namespace fl {
class Engine;
class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& e) : engine_(e) {}
  void step(float) {}
 private:
  Engine& engine_;
};
}  // namespace fl
