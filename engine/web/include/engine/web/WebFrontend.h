#pragma once
// The browser's front end: the page's canvas, its pointer and keys, its
// visibility, and the frame clock of requestAnimationFrame.
//
// The frame is drawn on the CPU by the software renderer into a surface of
// the canvas's size in device pixels (so it stays crisp at any pixel ratio)
// and handed to the canvas whole; one thread draws it, since a page served
// by any static host has no SharedArrayBuffer for workers to share it.
//
// Everything the page reports arrives between frames (the browser runs one
// task at a time), so the handlers below push straight into the engine's
// input and the next step() delivers it, as the window's event loop does.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/InputRouter.h"

namespace fl {

class Engine;
class SceneDrawer;

class WebFrontend {
 public:
  /// `fontFile` is the label font inside the page's files.
  WebFrontend(Engine& engine, std::string fontFile);
  ~WebFrontend();
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  /// False when the font couldn't be opened (error() says why).
  bool ok() const;
  const std::string& error() const { return error_; }

  /// The canvas's size in CSS pixels and the device pixel ratio; the frame
  /// is drawn at their product, at most `kMaxPixels` pixels (see below).
  void resize(float cssWidth, float cssHeight, float pixelRatio);
  /// A press at CSS pixels from the canvas's top-left corner.
  void press(float cssX, float cssY);
  /// A key by SDL's name for it ("Space", "Return", "Left", "Escape", ...).
  void key(const std::string& sdlName, bool shift);
  /// The page was hidden (true) or shown again (false).
  void setHidden(bool hidden);
  bool hidden() const { return hidden_; }

  /// The seconds since the previous frame by the page's clock (ms, as
  /// requestAnimationFrame gives it); 0 for the first frame and the first
  /// after the page comes back, so a tab asleep for an hour doesn't count
  /// the hour. The engine cuts any long frame into steps of its own.
  float frameSeconds(double nowMs);
  /// Draws the engine's frame and puts it on the canvas.
  void draw();
  /// Draws the frame as it stands and reads it as 8-bit RGB (the share).
  bool capture(std::vector<std::uint8_t>& rgb, int& width, int& height);
  /// Milliseconds the last draw() took, drawing and presenting apart.
  double drawMs() const { return drawMs_; }
  double presentMs() const { return presentMs_; }

  /// Big phones have more pixels than one thread fills in a frame's budget
  /// (390x844 CSS pixels at 3x is 3 million); past this the frame is drawn
  /// smaller and the canvas scales it up, keeping the aspect.
  static constexpr int kMaxPixels = 1080 * 1920;

 private:
  void updateScreen();
  void drawInto();

  Engine& engine_;
  std::string fontFile_;
  std::string error_;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  std::vector<std::uint32_t> rgba_;
  ScreenMetrics metrics_;
  float cssW_ = 1, cssH_ = 1;
  int pixelW_ = 1, pixelH_ = 1;
  bool hidden_ = false;
  bool resync_ = true;
  double lastMs_ = 0;
  double drawMs_ = 0, presentMs_ = 0;
};

}  // namespace fl
