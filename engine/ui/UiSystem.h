#pragma once
namespace fl {
class Engine;
class UiSystem {
 public:
  explicit UiSystem(Engine& e) : engine_(e) {}

 private:
  Engine& engine_;
};
}  // namespace fl
