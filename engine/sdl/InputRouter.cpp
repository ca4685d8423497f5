#include "engine/sdl/InputRouter.h"

namespace fl {

namespace {

// A point as fractions of the window (0..1 across, 0..1 down) to canvas
// units; beyond the canvas's column it lies outside 0..canvasSize.x.
Vec2 fractionToCanvas(const ScreenMetrics& m, float u, float v) {
  const float width = m.canvasPixelWidth > 0 ? m.canvasPixelWidth : 1;
  const float px = u * float(m.drawableW);
  return {(px - m.canvasLeft) / width * m.canvasSize.x, (1 - v) * m.canvasSize.y};
}

}  // namespace

Vec2 windowToCanvas(const ScreenMetrics& m, float x, float y) {
  const float u = x / float(m.windowW > 0 ? m.windowW : 1);
  const float v = y / float(m.windowH > 0 ? m.windowH : 1);
  return fractionToCanvas(m, u, v);
}

void routeStick(const SDL_ControllerAxisEvent& ev, StickLatch& latch, InputSink& sink) {
  constexpr int kPush = 16000, kRest = 8000;  // of 32767: a push, and back near the middle
  const bool across = ev.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && ev.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& side = across ? latch.x : latch.y;
  const int v = ev.value;
  if (side != 0) {
    if (v > -kRest && v < kRest) side = 0;
    return;
  }
  if (v > -kPush && v < kPush) return;
  side = v > 0 ? 1 : -1;
  // SDL's y axis points down, as a screen's does.
  const FocusStep step = across ? (side > 0 ? FocusStep::Right : FocusStep::Left)
                                : (side > 0 ? FocusStep::Down : FocusStep::Up);
  sink.command({KeyCommand::Kind::Move, step});
}

bool routeInput(const SDL_Event& ev, const ScreenMetrics& m, InputSink& sink) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which != SDL_TOUCH_MOUSEID)
        sink.tap(windowToCanvas(m, float(ev.button.x), float(ev.button.y)));
      return true;
    case SDL_FINGERDOWN:
      // Finger coordinates are already normalised to the window.
      sink.tap(fractionToCanvas(m, ev.tfinger.x, ev.tfinger.y));
      return true;
    case SDL_KEYDOWN: {
      // Alt+Enter belongs to the window (fullscreen), not to the game.
      if (ev.key.keysym.mod & KMOD_ALT) return false;
      const KeyCommand c =
          commandForKey(SDL_GetKeyName(ev.key.keysym.sym), ev.key.keysym.mod & KMOD_SHIFT);
      if (c.kind == KeyCommand::Kind::None) return false;
      if (!ev.key.repeat) sink.command(c);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const char* name =
          SDL_GameControllerGetStringForButton(SDL_GameControllerButton(ev.cbutton.button));
      const KeyCommand c = commandForButton(name ? name : "");
      if (c.kind != KeyCommand::Kind::None) sink.command(c);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace fl
