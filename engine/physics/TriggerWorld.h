/*
 * Ties a trigger world to an existing engine.
 */
#pragma once
namespace fl {
class Engine;
class TriggerWorld {
 public:
  explicit TriggerWorld(Engine& e) : engine_(e) {}
  void step() {}
 private:
  // Not owned; must outlive this object.
  Engine& engine_;
};
}  // namespace fl
