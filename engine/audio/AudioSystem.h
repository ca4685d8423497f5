/*
 * Keeps a reference to the Engine, which must outlive this object.
 */
#pragma once
namespace fl {
class Engine;
class AudioSystem {
 public:
  explicit AudioSystem(Engine& e) : engine_(e) {}

 private:
  Engine& engine_;
};
}  // namespace fl
