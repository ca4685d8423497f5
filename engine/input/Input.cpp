#include "engine/input/Input.h"

namespace fl {

Input::Input(Engine& e) : engine_(e) {}
void Input::pushTap(Vec2 p) { queue_.push_back({InputEvent::Kind::Tap, p, {}}); }
void Input::pushBack() { queue_.push_back({InputEvent::Kind::Back, {}, {}}); }
void Input::pushPress(std::string name) {
  queue_.push_back({InputEvent::Kind::Press, {}, std::move(name)});
}
void Input::deliver() {
  backDown_ = false;
  queue_.clear();  // routing comes with the UI system
}

}  // namespace fl
