#pragma once
namespace fl {
class Engine;
class Input {
 public:
  explicit Input(Engine& e) : engine_(e) {}
  void deliver() {}
 private:
  Engine& engine_;
};
}  // namespace fl
