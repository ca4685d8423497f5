#pragma once
// The SDL2 front end as the command line sees it: a window with vsync and
// input, or an off-screen software renderer for headless screenshots. The
// game's code never sees this; app/ drives it around Engine::step().
#include <memory>
#include <string>

namespace fl {

class Engine;

struct FrontendConfig {
  int width = 540;   ///< logical size; the window is fitted to the screen
  int height = 960;
  bool offscreen = false;  ///< software renderer, no window, no sound device
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Pumps window events; queues taps and the back key on engine.input().
  /// Returns false when the user closed the window.
  virtual bool pollEvents(Engine& engine) = 0;
  /// Measured seconds since the previous call; 0 while minimised or in the
  /// background (game time must not advance then).
  virtual float frameSeconds() = 0;
  /// Draws the engine's current frame (and presents it when windowed).
  virtual void draw(Engine& engine) = 0;
  /// Writes the last drawn frame as a PNG; false on failure.
  virtual bool screenshot(const std::string& path) = 0;
};

/// Null when the front end can't start (no display for a window).
std::unique_ptr<Frontend> makeFrontend(Engine& engine, const FrontendConfig& config,
                                       std::string* error = nullptr);

}  // namespace fl
