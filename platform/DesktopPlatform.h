#pragma once
// Platform on a desktop computer. The screen is whatever the front end
// draws: app/ hands in how to read its size and pixels; until then the
// screen is the default logical size and can't be read.
#include <functional>
#include <string>

#include "platform/Platform.h"

namespace fl {

class DesktopPlatform : public Platform {
 public:
  struct Screen {
    std::function<void(int& w, int& h)> size;
    std::function<bool(RgbImage&)> read;
  };
  void setScreen(Screen s) { screen_ = std::move(s); }
  /// Told of every link the game asks for, opened or not (the trace keeps them).
  void setLinkObserver(std::function<void(const std::string& url)> f) { onLink_ = std::move(f); }
  /// A headless platform opens no links: a scripted press on a rate button in
  /// CI, or a replay of one, must not start a browser.
  void setHeadless(bool headless) { headless_ = headless; }
  bool headless() const { return headless_; }

  std::string platformName() const override;
  /// "desktop", or FROSTLINE_DEVICE_MODEL when set (to try a phone's screen fit).
  std::string deviceModel() const override;
  int screenWidth() const override;
  int screenHeight() const override;
  bool readScreen(RgbImage& out) override;
  bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) override;
  /// $XDG_CACHE_HOME/Frostline, else ~/.cache/Frostline (SDL's per-user
  /// preference folder where there is no HOME).
  std::string temporaryCachePath() override;
  bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  /// Through SDL_OpenURL; false when headless (nothing is opened) or it failed.
  bool openUrl(const std::string& url) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }

 private:
  Screen screen_;
  std::function<void(const std::string&)> onLink_;
  bool headless_ = false;
  bool quit_ = false;
};

}  // namespace fl
