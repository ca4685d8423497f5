#pragma once
// Player input as the engine delivers it: taps at canvas coordinates, the
// back key, and scripted presses of a named button. Events queued at any time
// are delivered at the start of the next frame, in order, none lost and none
// doubled; an event queued while the frame's events are being delivered (a
// button that simulates a press) waits for the frame after.
//
// Delivery, in the input phase of Engine::step():
//   - Tap: UiSystem::hitTest() finds the topmost control under the point and
//     clicks it; a tap on nothing does nothing.
//   - Press: the first active object named `target` (World::find); the first
//     active, interactable button on it or among its descendants (depth-first)
//     is clicked. A name that finds no such button is a miss.
//   - Back: backDown() is true for this one frame.
//   - FocusLost: focusLost() is true for this one frame. The front end sends
//     it when the window loses focus or is hidden, so that a game that pauses
//     on it does so as input: recorded, replayed and scriptable like a tap.
//   - Confirm (Space, Enter, a gamepad's A): with a panel up
//     (UiSystem::topPanel) its focused button is clicked; with none it is a
//     tap at the centre of the screen, which is what riding needs.
//   - Move (arrows, Tab, the d-pad): with a panel up the focus moves and
//     nothing is clicked; with none an arrow is a tap at the centre, as
//     Confirm, and Tab does nothing.
//   - Pause (P, Pause, a gamepad's Start): UiSystem::pauseButton is clicked.
// Every event is traced as "input" {"kind": "tap"|"back"|"press"|"focus-lost"|
// "confirm"|"move"|"pause", "target": <name of the clicked object, or null>};
// a press also carries the "name" it asked for, so a miss reads plainly in
// the trace; a move carries its "step" and, for "target", the button that
// has the focus after it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FocusPanel.h"

namespace fl {

class World;
class UiSystem;
class Button;
class SceneObject;

struct InputEvent {
  enum class Kind { Tap, Back, Press, FocusLost, Confirm, Move, Pause };
  Kind kind = Kind::Tap;
  Vec2 point;          ///< Tap: canvas units (reference 1080x1920, origin bottom-left, y up)
  std::string target;  ///< Press: name of the object whose first active button is clicked
  FocusStep step = FocusStep::Next;  ///< Move
};

/// The names recordings and traces give a focus step: "up", "down", "left",
/// "right", "next", "previous".
const char* focusStepName(FocusStep s);
/// The step of a name above; false for any other name.
bool focusStepFromName(std::string_view name, FocusStep& out);

class Input {
 public:
  /// Taps are hit-tested on `ui`, presses looked up in `world`.
  Input(World& world, UiSystem& ui);
  void pushTap(Vec2 canvasPoint);
  void pushBack();
  void pushPress(std::string objectName);
  void pushFocusLost();
  void pushConfirm();
  void pushMove(FocusStep step);
  void pushPause();
  void push(const InputEvent& e);
  /// Input phase of a frame: routes every queued event (taps to the topmost
  /// control under the point) and latches backDown() for this frame.
  void deliver();
  /// The back key went down this frame.
  bool backDown() const { return backDown_; }
  /// The window lost focus or was hidden this frame.
  bool focusLost() const { return focusLost_; }
  /// Events the next deliver() will route, in order (the recorder reads them
  /// just before a frame).
  const std::vector<InputEvent>& pending() const { return queue_; }

  /// The first active, interactable button on `o` or among its active
  /// descendants, depth-first; null when there is none.
  static Button* firstActiveButton(const SceneObject& o);

 private:
  void route(const InputEvent& e);

  World& world_;
  UiSystem& ui_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> delivering_;
  bool backDown_ = false;
  bool focusLost_ = false;
};

}  // namespace fl
