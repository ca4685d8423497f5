/*
 * Holds a reference to an Engine, which must outlive the object.
 */
#pragma once
namespace fl {
class Engine;
class Settings {
 public:
  explicit Settings(Engine& e) : engine_(e) {}
 private:
  Engine& engine_;
};
}  // namespace fl
