/*
 * Turns SDL mouse, finger and key events into canvas taps or back calls; true means the event was
 * consumed.
 */
#include "engine/sdl/InputRouter.h"

namespace fl {

Vec2 windowToCanvas(const ScreenMetrics& m, float x, float y) {
  const float u = x / float(m.windowW > 0 ? m.windowW : 1);
  const float v = y / float(m.windowH > 0 ? m.windowH : 1);
  // Window y grows down, canvas y up: in a 100x200 window, (25, 50) on a 400x800 canvas becomes
  // (100, 600).
  return {u * m.canvasSize.x, (1 - v) * m.canvasSize.y};
}

bool routeInput(const SDL_Event& ev, const ScreenMetrics& m, InputSink& sink) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse press; skipping that copy avoids a second tap.
      if (ev.button.which != SDL_TOUCH_MOUSEID)
        sink.tap(windowToCanvas(m, float(ev.button.x), float(ev.button.y)));
      return true;
    case SDL_FINGERDOWN:
      // Finger coordinates are already normalised to the window.
      sink.tap({ev.tfinger.x * m.canvasSize.x, (1 - ev.tfinger.y) * m.canvasSize.y});
      return true;
    case SDL_KEYDOWN:
      if (ev.key.repeat) return true;
      if (ev.key.keysym.sym == SDLK_SPACE) {
        sink.tap({m.canvasSize.x * 0.5f, m.canvasSize.y * 0.5f});
        return true;
      }
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
        sink.back();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace fl
