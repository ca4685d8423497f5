#pragma once
// Turns SDL events into the engine's input: a mouse button or a finger
// presses at a canvas point; keys and gamepad buttons are commands, looked
// up by SDL's names for them in one table (engine/input/KeyMap.h) that the
// headless input script shares. A touch screen also sends a mouse event for
// every finger; those copies are dropped, so one press is one tap. Key
// repeats are dropped too: holding Space is one turn, not a wobble.
#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/input/KeyMap.h"

namespace fl {

/// Where the router sends what it recognised (Engine's Input in the game).
struct InputSink {
  virtual ~InputSink() = default;
  virtual void tap(Vec2 canvasPoint) = 0;
  /// A key or gamepad button with a meaning (never Kind::None).
  virtual void command(const KeyCommand& c) = 0;
  /// The window lost focus or was hidden.
  virtual void focusLost() = 0;
};

struct ScreenMetrics {
  int windowW = 1, windowH = 1;      ///< window size in SDL's mouse coordinates
  int drawableW = 1, drawableH = 1;  ///< pixels
  Vec2 canvasSize{1, 1};             ///< canvas units across the canvas's column
  /// The drawable's pixel column the canvas covers (all of it unless the
  /// window is wider than the canvas's widest shape).
  float canvasLeft = 0, canvasPixelWidth = 1;
};

/// Canvas point (origin bottom-left, y up) of a point in window coordinates.
Vec2 windowToCanvas(const ScreenMetrics& m, float x, float y);

/// Where a gamepad's left stick was last pushed, per axis: -1, 0 or 1. A
/// push is one focus move (or, riding, one turn), as a d-pad press is; the
/// stick must come back near the middle before it pushes again, so a held
/// or trembling stick never repeats.
struct StickLatch {
  int x = 0, y = 0;
};

/// Handles a stick's axis motion: a move when the left stick is pushed past
/// about half way from rest; nothing for other axes.
void routeStick(const SDL_ControllerAxisEvent& ev, StickLatch& latch, InputSink& sink);

/// Handles one event; true when it was input (whether or not it produced
/// anything: key repeats and touch copies are consumed silently). A key with
/// no meaning here is not input, so the front end may still act on it (F11).
bool routeInput(const SDL_Event& ev, const ScreenMetrics& m, InputSink& sink);

}  // namespace fl
