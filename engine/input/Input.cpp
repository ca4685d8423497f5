#include "engine/input/Input.h"

#include <cmath>
#include <iterator>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {
// A burst of taps in one frame never needs more; the vectors grow past it if
// it must, once, and keep the capacity.
constexpr std::size_t kReserved = 64;

const char* kindName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::Tap:
      return "tap";
    case InputEvent::Kind::Back:
      return "back";
    case InputEvent::Kind::Press:
      return "press";
    case InputEvent::Kind::FocusLost:
      return "focus-lost";
    case InputEvent::Kind::Confirm:
      return "confirm";
    case InputEvent::Kind::Move:
      return "move";
    case InputEvent::Kind::Pause:
      return "pause";
  }
  return "?";
}

constexpr const char* kStepNames[] = {"up", "down", "left", "right", "next", "previous"};
}  // namespace

const char* focusStepName(FocusStep s) {
  return kStepNames[int(s)];
}

bool focusStepFromName(std::string_view name, FocusStep& out) {
  for (int i = 0; i < int(std::size(kStepNames)); ++i)
    if (name == kStepNames[i]) {
      out = FocusStep(i);
      return true;
    }
  return false;
}

Input::Input(World& world, UiSystem& ui) : world_(world), ui_(ui) {
  queue_.reserve(kReserved);
  delivering_.reserve(kReserved);
}

void Input::pushTap(Vec2 p) {
  queue_.push_back({InputEvent::Kind::Tap, p, {}});
}
void Input::pushBack() {
  queue_.push_back({InputEvent::Kind::Back, {}, {}});
}
void Input::pushPress(std::string name) {
  queue_.push_back({InputEvent::Kind::Press, {}, std::move(name)});
}
void Input::pushFocusLost() {
  queue_.push_back({InputEvent::Kind::FocusLost, {}, {}});
}
void Input::pushConfirm() {
  queue_.push_back({InputEvent::Kind::Confirm, {}, {}});
}
void Input::pushMove(FocusStep step) {
  InputEvent e{InputEvent::Kind::Move, {}, {}};
  e.step = step;
  queue_.push_back(e);
}
void Input::pushPause() {
  queue_.push_back({InputEvent::Kind::Pause, {}, {}});
}
void Input::push(const InputEvent& e) {
  queue_.push_back(e);
}

Button* Input::firstActiveButton(const SceneObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (auto* b = o.getComponent<Button>(); b && b->interactable) return b;
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* c = o.child(i))
      if (Button* b = firstActiveButton(*c)) return b;
  return nullptr;
}

void Input::deliver() {
  backDown_ = false;
  focusLost_ = false;
  // Swapping, not copying: whatever a click pushes lands in the (empty) queue
  // for the next frame, and both vectors keep their capacity.
  delivering_.swap(queue_);
  for (std::size_t i = 0; i < delivering_.size(); ++i) route(delivering_[i]);
  delivering_.clear();
}

void Input::route(const InputEvent& e) {
  Button* button = nullptr;
  Button* focus = nullptr;  // Move: where the focus went; nothing is clicked
  Vec2 tapAt = e.point;
  bool tapped = e.kind == InputEvent::Kind::Tap;
  const Vec2 centre = ui_.canvasSize() * 0.5f;
  switch (e.kind) {
    case InputEvent::Kind::Confirm:
      if (FocusPanel* panel = ui_.topPanel()) {
        button = panel->focused();
      } else {
        tapAt = centre;
        tapped = true;
      }
      break;
    case InputEvent::Kind::Move:
      if (FocusPanel* panel = ui_.topPanel()) {
        focus = panel->move(e.step, ui_);
      } else if (e.step != FocusStep::Next && e.step != FocusStep::Previous) {
        tapAt = centre;
        tapped = true;
      }
      break;
    case InputEvent::Kind::Pause:
      button = ui_.pauseButton();
      break;
    case InputEvent::Kind::Tap:
      break;
    case InputEvent::Kind::Press:
      if (SceneObject* o = world_.find(e.target)) button = firstActiveButton(*o);
      break;
    case InputEvent::Kind::Back:
      backDown_ = true;
      break;
    case InputEvent::Kind::FocusLost:
      focusLost_ = true;
      break;
  }
  if (tapped) button = ui_.hitTest(tapAt);
  Trace& trace = world_.trace();
  if (trace.on()) {
    nlohmann::json j = {{"kind", kindName(e.kind)}, {"target", nullptr}};
    if (button) j["target"] = button->object().name();
    if (focus) j["target"] = focus->object().name();
    if (e.kind == InputEvent::Kind::Press) j["name"] = e.target;
    if (e.kind == InputEvent::Kind::Move) j["step"] = focusStepName(e.step);
    if (e.kind == InputEvent::Kind::Tap) {
      // In the input script's terms (1080x1920 with the origin top-left, the
      // point keeping its fraction of the screen), so a trace line can be
      // pasted back into a script.
      const Vec2 canvas = ui_.canvasSize();
      j["x"] = std::round(e.point.x / canvas.x * UiSystem::kReferenceWidth * 100) / 100;
      j["y"] = std::round((1 - e.point.y / canvas.y) * UiSystem::kReferenceHeight * 100) / 100;
    }
    trace.write("input", j);
  }
  // The trace line comes first so that whatever the click causes reads after it.
  if (button) button->click();
}

}  // namespace fl
