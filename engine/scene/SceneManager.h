/*
 * Keeps a reference to an Engine, which must outlive this object.
 */
#pragma once
namespace fl {
class Engine;
class SceneManager {
 public:
  explicit SceneManager(Engine& e) : engine_(e) {}
  void applyPending() {}
 private:
  Engine& engine_;
};
}  // namespace fl
