#pragma once
// The platform with no SDL and no display: what tests, tools and headless
// runs get, and what Platform::current() falls back to. It answers what can
// be answered without a device (the platform the program was built for, the
// device model, the cache folder, files) and refuses the rest out loud: a
// link is recorded and never opened, and there is no PNG encoder here.
//
// DesktopPlatform (platform/DesktopPlatform.h, the SDL-backed one) builds on
// this class and adds what needs SDL.
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace fl {

class HeadlessPlatform : public Platform {
 public:
  /// How to read the screen's size and pixels. Whoever draws (app/) hands it
  /// in; until then the screen is the default logical size and can't be read.
  struct Screen {
    std::function<void(int& w, int& h)> size;
    std::function<bool(RgbImage&)> read;
  };
  void setScreen(Screen s) { screen_ = std::move(s); }
  /// Told of every link the game asks for, opened or not (the trace keeps them).
  void setLinkObserver(std::function<void(const std::string& url)> f) { onLink_ = std::move(f); }
  /// Every link asked for so far, in order.
  const std::vector<std::string>& links() const { return links_; }

  /// The system the program was built for, named as SDL names it ("Linux",
  /// "Windows", "Mac OS X", "Android", "iOS"); "Unknown" elsewhere.
  std::string platformName() const override;
  /// "desktop", or FROSTLINE_DEVICE_MODEL when set (to try a phone's screen fit).
  std::string deviceModel() const override;
  int screenWidth() const override;
  int screenHeight() const override;
  /// False unless a screen reader was handed in and it succeeds.
  bool readScreen(RgbImage& out) override;
  /// Always false: there is no encoder without SDL_image.
  bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) override;
  /// $XDG_CACHE_HOME/Frostline, else ~/.cache/Frostline; created when
  /// missing, empty when neither variable is set or it can't be made.
  std::string temporaryCachePath() override;
  bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  /// Records the link and tells the observer; opens nothing, returns false.
  /// A scripted press on a rate button in CI must not start a browser.
  bool openUrl(const std::string& url) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }

 protected:
  /// The cache folder from the environment alone; empty when it says nothing.
  static std::string cacheDirFromEnvironment();
  /// Creates `dir` when missing; `dir`, or empty when it isn't a folder after.
  static std::string ensureDir(const std::string& dir);
  /// Records and reports a link without opening it.
  void noteLink(const std::string& url);

 private:
  Screen screen_;
  std::function<void(const std::string&)> onLink_;
  std::vector<std::string> links_;
  bool quit_ = false;
};

}  // namespace fl
