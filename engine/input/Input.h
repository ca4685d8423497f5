#pragma once
// Player input as the engine delivers it: taps at canvas coordinates, the
// back key, and scripted presses of a named button. Events queued at any time
// are delivered at the start of the next frame, in order, none lost and none
// doubled.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fl {

class Engine;

struct InputEvent {
  enum class Kind { Tap, Back, Press };
  Kind kind = Kind::Tap;
  Vec2 point;          ///< Tap: canvas units (reference 1080x1920, origin bottom-left, y up)
  std::string target;  ///< Press: name of the object whose first active button is clicked
};

class Input {
 public:
  explicit Input(Engine& e);
  void pushTap(Vec2 canvasPoint);
  void pushBack();
  void pushPress(std::string objectName);
  /// Input phase of a frame: routes every queued event (taps to the topmost
  /// control under the point) and latches backDown() for this frame.
  void deliver();
  /// The back key went down this frame.
  bool backDown() const { return backDown_; }

 private:
  Engine& engine_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> delivering_;
  bool backDown_ = false;
};

}  // namespace fl
