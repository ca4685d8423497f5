#pragma once
// The device's services as the game reaches them: which platform and device
// it runs on, the screen, the cache folder, files, links and quitting. The
// game calls this interface only. HeadlessPlatform (no SDL, no display) is
// what current() falls back to; app/ installs the SDL-backed DesktopPlatform
// for a window, and tests install fakes. No SDL here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fl {

/// 24-bit RGB pixels, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 3
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// The running platform as SDL names it: "Linux", "Windows", "Mac OS X",
  /// "Android", "iOS", ...
  virtual std::string platformName() const = 0;
  bool isAndroid() const { return platformName() == "Android"; }
  bool isIos() const { return platformName() == "iOS"; }
  /// The device model ("desktop" on desktops).
  virtual std::string deviceModel() const = 0;
  /// The screen the game draws on, in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  /// Reads the last drawn frame; false when there is none.
  virtual bool readScreen(RgbImage& out) = 0;
  /// PNG file bytes of an image; false when it can't be encoded.
  virtual bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) = 0;
  /// The per-user cache folder, created when missing; empty when it can't be.
  virtual std::string temporaryCachePath() = 0;
  /// Writes (replaces) a file; false on failure.
  virtual bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
  /// Opens a link in the system's browser or store; never through a shell.
  virtual bool openUrl(const std::string& url) = 0;
  /// Asks the app to quit at the end of the frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Shows the status bar of a phone with a notch, in a style and with an
  /// animation numbered as the phone's status-bar service numbers them. A
  /// desktop or an Android phone has no such bar, so the default does nothing.
  virtual void showStatusBar(int style, int animation) {
    (void)style;
    (void)animation;
  }

  /// The installed platform (a HeadlessPlatform until something else is set).
  static Platform& current();
  /// Installs `p` (null: back to a fresh HeadlessPlatform).
  static void set(std::unique_ptr<Platform> p);
};

}  // namespace fl
