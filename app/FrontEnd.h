#pragma once
// What the program draws, listens and plays with. A build with SDL has its
// window, off-screen renderer and speakers (FrontEndSdl.cpp); a build
// without it (-DFROSTLINE_BUILD_SDL=OFF) compiles FrontEndNone.cpp instead,
// whose display never opens and whose sound never starts, each saying that
// the build has no SDL. The build picks the file; nothing else asks which.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fl {
class ContentDB;
class Engine;
class HeadlessPlatform;
}  // namespace fl

namespace fl::app {

/// A window, or an off-screen renderer for screenshots and screen reads.
class Display {
 public:
  virtual ~Display() = default;
  /// Pumps the window's events into the engine's input; false once the
  /// player closed the window.
  virtual bool pollEvents(Engine& engine) = 0;
  /// Minimised or in the background: nothing is stepped or drawn.
  virtual bool paused() const = 0;
  /// Once after the window was uncovered or resized while paused.
  virtual bool takeRedraw() = 0;
  /// Measured seconds since the previous call (0 while away).
  virtual float frameSeconds() = 0;
  virtual void draw(Engine& engine) = 0;
  /// Right after the first scene is loaded: makes the art its first frames
  /// draw, so that none of them waits for it (a window; off-screen, nothing).
  virtual void warm(Engine& engine) { (void)engine; }
  /// The last drawn frame as a PNG; false with `why`.
  virtual bool screenshot(const std::string& path, std::string* why) = 0;
  /// Draws the frame as it stands and reads it back as RGB.
  virtual bool capture(Engine& engine, std::vector<std::uint8_t>& rgb, int& width, int& height) = 0;
  /// A window opens as the player last left it unless `asked` says; every
  /// choice (the command line's, a key's, the settings panel's through the
  /// platform) is stored for the next start.
  virtual void followWindowChoice(Engine& engine, std::optional<bool> asked,
                                  HeadlessPlatform& platform) = 0;
};

/// Null, with `error` saying why, when it can't start.
std::unique_ptr<Display> openDisplay(Engine& engine, int width, int height, bool offscreen,
                                     const std::string& contentDir, std::string& error);

/// The platform a window's game gets: one that opens links and switches the
/// window to full screen. Null where there is none (the headless one serves).
std::unique_ptr<HeadlessPlatform> makeWindowPlatform();

/// Whether every picture the content names exists and draws; true where
/// there is nothing to draw them with.
bool checkArt(const ContentDB& db, std::string& error);

/// The window's speakers.
class Sound {
 public:
  virtual ~Sound() = default;
  /// After a frame is shown: the first call starts making the sounds.
  virtual void frameShown() = 0;
};

/// Opens the speakers and says on `err` when there are none (the game then
/// plays on silently). Throws ContentError for a recipe that doesn't parse.
std::unique_ptr<Sound> startSound(Engine& engine, const std::string& contentDir, bool verbose,
                                  std::ostream& err);

}  // namespace fl::app
