#pragma once
// Turns SDL events into the engine's input: a mouse button, a finger or
// Space presses at a canvas point (Space at the centre of the screen),
// Escape is the back key. A touch screen also sends a mouse event for every
// finger; those copies are dropped, so one press is one tap.
#include <SDL.h>

#include "engine/core/Math.h"

namespace fl {

/// Where the router sends what it recognised (Engine's Input in the game).
struct InputSink {
  virtual ~InputSink() = default;
  virtual void tap(Vec2 canvasPoint) = 0;
  virtual void back() = 0;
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

/// Handles one event; true when it was input (whether or not it produced a
/// tap: key repeats and touch copies are consumed silently).
bool routeInput(const SDL_Event& ev, const ScreenMetrics& m, InputSink& sink);

}  // namespace fl
