#pragma once
// The platform with no SDL and no display: what tests, tools and headless
// runs get, and what Platform::current() falls back to. It answers what can
// be answered without a device (the platform the program was built for, the
// device model, the cache folder, files, PNG encoding) and refuses the rest
// out loud: a link is recorded and never opened, and the clipboard text is
// only remembered.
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
  /// Puts the cache folder here instead of the per-user one (headless runs
  /// keep it in their data folder, so tests leave nothing behind).
  void setCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
  /// The text last put on the clipboard.
  const std::string& clipboard() const { return clipboard_; }

  /// The system the program was built for, named as SDL names it ("Linux",
  /// "Windows", "Mac OS X", "Android", "iOS"); "Unknown" elsewhere.
  std::string platformName() const override;
  // hasBackKey() answers for that system: Android and the desktops have one.
  /// "desktop", or FROSTLINE_DEVICE_MODEL when set (to try a phone's screen fit).
  std::string deviceModel() const override;
  int screenWidth() const override;
  int screenHeight() const override;
  /// False unless a screen reader was handed in and it succeeds.
  bool readScreen(RgbImage& out) override;
  /// 8-bit RGB PNG through zlib; false for an empty or short image.
  bool encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) override;
  /// The folder given to setCacheDir(), else $XDG_CACHE_HOME/Frostline, else
  /// ~/.cache/Frostline; created when missing, empty when none is known or
  /// it can't be made.
  std::string temporaryCachePath() override;
  /// Replaces the file atomically (see engine/core/AtomicFile.h).
  bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  /// Remembers the text; true.
  bool setClipboardText(const std::string& text) override;
  /// Records the link and tells the observer; opens it through launch() if
  /// it is a web link. A refused link is recorded too (the trace shows what
  /// content asked for), but never launched.
  bool openUrl(const std::string& url) override;
  /// The written picture's file:// link, recorded and launched as above.
  bool openPicture(const std::string& path) override;
  /// `path` as an absolute file:// link, every byte but [A-Za-z0-9/._~-]
  /// percent-encoded.
  static std::string fileUrl(const std::string& path);
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }

 protected:
  /// The folder given to setCacheDir(), else the one the environment names;
  /// empty when neither says anything.
  std::string configuredCacheDir() const;
  /// Creates `dir` when missing; `dir`, or empty when it isn't a folder after.
  static std::string ensureDir(const std::string& dir);
  /// Records and reports a link without opening it.
  void noteLink(const std::string& url);
  /// Hands a checked link to the system. Opens nothing here and returns
  /// false: a scripted press on a rate button in CI must not start a browser.
  virtual bool launch(const std::string& url) {
    (void)url;
    return false;
  }

 private:
  Screen screen_;
  std::function<void(const std::string&)> onLink_;
  std::vector<std::string> links_;
  std::string cacheDir_;
  std::string clipboard_;
  std::string lastWritten_;
  bool quit_ = false;
};

}  // namespace fl
