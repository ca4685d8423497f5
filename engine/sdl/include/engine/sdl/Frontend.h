#pragma once
// The SDL2 front end as the command line sees it: a window with vsync and
// input, or an off-screen software renderer for headless screenshots. The
// game's code never sees this; app/ drives it around Engine::step().
//
// Windowed: a resizable "Frostline" window, 9:16 by default and fitted to
// the screen, drawn at the drawable (HiDPI) size; F11 and Alt+Enter toggle
// fullscreen (the desktop's own size: no mode change).
// Off-screen: SDL's dummy video driver and a software renderer on a surface
// of the logical size; no display and no sound device are touched.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fl {

class Engine;
class ContentDB;

struct FrontendConfig {
  int width = 540;  ///< logical size; the window is fitted to the screen
  int height = 960;
  bool offscreen = false;  ///< software renderer, no window, no sound device
  /// Off-screen only: threads drawing each frame (0: one per CPU the process
  /// may use, up to 8).
  int drawThreads = 0;
  /// Art a frame needs at a size not yet made is made on a worker thread
  /// while frames draw the nearest size made. The window always works so;
  /// off-screen only when asked, since a picture would depend on timing.
  bool artOnWorker = false;
  /// Where art/ is found when the engine has no content set.
  std::string contentDir;
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Pumps window events; queues taps, the back key and, when the window
  /// loses focus or is hidden, one focus-lost event on engine.input().
  /// While paused() it first waits for an event (up to a tenth of a second)
  /// rather than returning at once, so a loop around it sleeps while away.
  /// Returns false when the user closed the window.
  virtual bool pollEvents(Engine& engine) = 0;
  /// True once after the window was exposed or resized: the system threw
  /// away what was shown, so a caller that isn't drawing every frame (the
  /// window is paused) must draw the frame again. Clears the flag.
  virtual bool takeRedraw() { return false; }
  /// Whether the window covers the screen; false off-screen.
  virtual bool fullscreen() const { return false; }
  /// Makes the window fullscreen or not; false when it can't (off-screen,
  /// or the system refused).
  virtual bool setFullscreen(bool on) {
    (void)on;
    return false;
  }
  /// Called after F11 or Alt+Enter changed the window, with the new state,
  /// so the choice can be remembered.
  void setFullscreenListener(std::function<void(bool on)> f) { fullscreenToggled_ = std::move(f); }
  /// The window is minimised or the app in the background: the caller steps,
  /// draws and records nothing until it is back.
  virtual bool paused() const = 0;
  /// Measured seconds since the previous call; 0 while minimised or in the
  /// background (game time must not advance then), and 0 for the first call
  /// after coming back, so the time away never reaches the game.
  virtual float frameSeconds() = 0;
  /// Draws the engine's current frame (and presents it when windowed).
  /// Off-screen, the surface follows the engine's UI screen size, so a
  /// replay that resizes the screen draws at each size the player had; the
  /// window sets that size from its drawable instead.
  virtual void draw(Engine& engine) = 0;
  /// Draws the engine's frame as it stands now, without presenting it, and
  /// reads it back as 24-bit RGB: a picture taken inside a frame, before the
  /// loop draws it. False when reading fails.
  virtual bool capture(Engine& engine, std::vector<std::uint8_t>& rgb, int& width, int& height) = 0;
  /// Writes the last drawn frame as a PNG, whole or not at all; false with
  /// `why` naming the file and the fault.
  bool screenshot(const std::string& path, std::string* why = nullptr);
  /// The last drawn frame as 24-bit RGB, rows top to bottom; false when
  /// nothing was drawn yet or reading failed.
  virtual bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) = 0;
  /// Right after a scene is loaded, before its first frame: makes the art
  /// its sprites and first frame will draw, so that no frame waits for it.
  /// Nothing when art isn't made on a worker (every frame makes its own).
  virtual void warm(Engine& engine) { (void)engine; }
  /// Pictures rasterised from SVG art while a frame waited for them (one
  /// per sprite and size), over the front end's life; warm() and the worker
  /// don't count.
  virtual std::uint64_t artMadeInFrames() const { return 0; }
  /// Sprites a frame left out because the worker hadn't made their first
  /// size yet, over the front end's life.
  virtual std::uint64_t artNotReady() const { return 0; }

 protected:
  std::function<void(bool)> fullscreenToggled_;
};

/// Null when the front end can't start (no display for a window, no font).
std::unique_ptr<Frontend> makeFrontend(Engine& engine, const FrontendConfig& config,
                                       std::string* error = nullptr);

/// Checks that every SVG content lists under art/ exists and rasterises; on
/// the first bad file `error` names it. The app treats false as a content
/// error (exit code 2).
bool checkContentArt(const ContentDB& content, std::string* error);

/// Writes 24-bit RGB rows as a PNG file, whole or not at all; false with
/// `why` naming the file and the fault.
bool writeRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                 int height, std::string* why = nullptr);

}  // namespace fl
