/*
 * Runs the engine's picture and input on a web page. resize() turns the page's CSS size into a
 * pixel surface with a drawer bound to it; draw() has the drawer paint the engine there, reorders
 * the pixels and puts them on the page's canvas. Touches, keys and visibility changes go to the
 * engine's input queue through EngineSink. updateScreen() runs before each draw and press, so
 * layout and hit positions use the same sizes.
 */
#include "engine/web/WebFrontend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/content/ContentDB.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {

// The canvas takes the frame as bytes R, G, B, A; the surface keeps 32-bit
// ARGB words, which little-endian memory holds as B, G, R, A.
// clang-format off
EM_JS(void, web_present, (const void* rgba, int w, int h), {
  const canvas = Module.canvas;
  if (canvas.width != w || canvas.height != h) {
    // Setting a canvas's size clears it even when the value is the same, so it is set only on a
    // real change.
    canvas.width = w;
    canvas.height = h;
  }
  if (!Module.frameContext) Module.frameContext = canvas.getContext("2d", {alpha : false});
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
  Module.frameContext.putImageData(new ImageData(bytes, w, h), 0, 0);
  if (Module.onFramePresented) Module.onFramePresented(w, h);
});
// clang-format on

// clang-format off
EM_JS(double, web_now_ms, (), { return performance.now(); });
// clang-format on

struct EngineSink : InputSink {
  explicit EngineSink(Engine& e) : engine(e) {}
  void tap(Vec2 p) override { engine.input().pushTap(p); }
  void command(const KeyCommand& c) override { pushCommand(engine.input(), c); }
  void focusLost() override { engine.input().pushFocusLost(); }
  Engine& engine;
};

}  // namespace

WebFrontend::WebFrontend(Engine& engine, std::string fontFile)
    : engine_(engine), fontFile_(std::move(fontFile)) {
  // Starts from the engine's current screen size at ratio 1, so a surface can exist before the
  // page reports its own size.
  resize(float(engine.ui().screenWidth()), float(engine.ui().screenHeight()), 1);
}

WebFrontend::~WebFrontend() {
  // The drawer was given the surface to draw on, so it goes before the surface is freed.
  drawer_.reset();
  if (surface_) SDL_FreeSurface(surface_);
}

bool WebFrontend::ok() const {
  return drawer_ && drawer_->ok();
}

void WebFrontend::resize(float cssWidth, float cssHeight, float pixelRatio) {
  cssW_ = std::max(1.0f, cssWidth);
  cssH_ = std::max(1.0f, cssHeight);
  float k = std::max(0.25f, pixelRatio);
  const float pixels = cssW_ * k * cssH_ * k;
  // The pixel count grows with the square of k, hence the root: four times over the limit halves
  // k.
  if (pixels > float(kMaxPixels)) k *= std::sqrt(float(kMaxPixels) / pixels);
  const int w = std::max(1, int(std::lround(cssW_ * k)));
  const int h = std::max(1, int(std::lround(cssH_ * k)));
  // The CSS size was stored above, so even when the pixel size is unchanged the next
  // updateScreen() picks it up.
  if (surface_ && w == pixelW_ && h == pixelH_) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // On failure the previous surface, drawer and pixel size stay in place, and drawing can go on at
  // the old size.
  if (!s) {
    error_ = std::string("SDL: ") + SDL_GetError();
    return;
  }
  // The drawer keeps its rasters per size, so it is made anew with the surface.
  drawer_.reset();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  pixelW_ = w;
  pixelH_ = h;
  const std::string artDir =
      (engine_.content() ? engine_.content()->root : std::string(".")) + "/art";
  drawer_ = std::make_unique<SceneDrawer>(nullptr, artDir, fontFile_, surface_, 1);
  if (!drawer_->ok()) error_ = drawer_->error();
  rgba_.assign(std::size_t(w) * std::size_t(h), 0);
  updateScreen();
}

void WebFrontend::updateScreen() {
  // The UI gets its screen size first, because the canvas values read below are derived from it.
  engine_.ui().setScreenSize(pixelW_, pixelH_);
  metrics_.windowW = int(std::lround(cssW_));
  metrics_.windowH = int(std::lround(cssH_));
  metrics_.drawableW = pixelW_;
  metrics_.drawableH = pixelH_;
  metrics_.canvasSize = engine_.ui().canvasSize();
  metrics_.canvasLeft = engine_.ui().canvasLeft();
  metrics_.canvasPixelWidth = engine_.ui().canvasPixelWidth();
}

void WebFrontend::press(float cssX, float cssY) {
  updateScreen();
  // Fractions of the canvas, so CSS pixels and device pixels agree.
  const float x = cssX / cssW_ * float(metrics_.windowW);
  // The metrics hold the CSS size rounded: with a height of 800.4, a touch at 400.2 becomes 400 of
  // 800, still the middle.
  const float y = cssY / cssH_ * float(metrics_.windowH);
  EngineSink(engine_).tap(windowToCanvas(metrics_, x, y));
}

void WebFrontend::key(const std::string& sdlName, bool shift) {
  const KeyCommand c = commandForKey(sdlName, shift);
  if (c.kind != KeyCommand::Kind::None) EngineSink(engine_).command(c);
}

void WebFrontend::setHidden(bool hidden) {
  // A repeated report changes nothing, so each hiding pushes focusLost once.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    // The game pauses on it, as it does when a window loses the player.
    EngineSink(engine_).focusLost();
  } else {
    resync_ = true;
  }
}

float WebFrontend::frameSeconds(double nowMs) {
  const double then = lastMs_;
  lastMs_ = nowMs;
  // The time away must not reach the game as one long step, so frames while hidden and the first
  // one after count as 0. lastMs_ has already moved on, so the next frame measures from here.
  if (hidden_ || resync_) {
    resync_ = false;
    return 0;
  }
  return float(std::max(0.0, nowMs - then) / 1000.0);
}

void WebFrontend::drawInto() {
  updateScreen();
  if (drawer_) drawer_->draw(engine_);
}

void WebFrontend::draw() {
  if (!surface_ || !drawer_) return;
  const double t0 = web_now_ms();
  drawInto();
  const double t1 = web_now_ms();
  const auto* src = static_cast<const std::uint32_t*>(surface_->pixels);
  // The pitch is in bytes and may include padding at the end of a row, while rgba_ is packed
  // tight, so the two step by different widths.
  const int stride = surface_->pitch / 4;
  for (int y = 0; y < pixelH_; ++y) {
    const std::uint32_t* row = src + std::ptrdiff_t(y) * stride;
    std::uint32_t* out = rgba_.data() + std::ptrdiff_t(y) * pixelW_;
    for (int x = 0; x < pixelW_; ++x) {
      const std::uint32_t p = row[x];
      // Green stays, red and blue swap, and alpha is forced opaque: 0xFF102030 becomes 0xFF302010,
      // which lies in memory as 10 20 30 FF.
      out[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
  }
  web_present(rgba_.data(), pixelW_, pixelH_);
  // t1 was taken before the conversion loop, so that loop counts towards presentMs_.
  drawMs_ = t1 - t0;
  presentMs_ = web_now_ms() - t1;
}

// Draws a fresh frame and returns it as packed RGB rows, top row first, without presenting it. On
// false the outputs are left untouched.
bool WebFrontend::capture(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  if (!surface_ || !drawer_) return false;
  drawInto();
  width = pixelW_;
  height = pixelH_;
  rgb.resize(std::size_t(width) * std::size_t(height) * 3);
  const auto* src = static_cast<const std::uint32_t*>(surface_->pixels);
  const int stride = surface_->pitch / 4;
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[std::ptrdiff_t(y) * stride + x];
      rgb[i++] = std::uint8_t(p >> 16);
      rgb[i++] = std::uint8_t(p >> 8);
      rgb[i++] = std::uint8_t(p);
    }
  return true;
}

}  // namespace fl
