#pragma once
// The device's services as the game reaches them: which platform and device
// it runs on, the screen, the cache folder, files, links and quitting. The
// game calls this interface only. HeadlessPlatform (no SDL, no display) is
// what current() falls back to; app/ installs the SDL-backed DesktopPlatform
// for a window, and tests install fakes. No SDL here.
//
// Every platform also carries the phone's services that the game reaches
// through it (game services, the share sheet, rewarded adverts) and the queue
// on which their answers come back to the game's thread; the frame loop
// delivers that queue at the start of each frame (deliverAnswers()), and the
// ad network's events with it (ads().deliverEvents()).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/RewardedAds.h"
#include "platform/ShareSheet.h"

namespace fl {

/// 24-bit RGB pixels, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 3
};

class Platform {
 public:
  Platform();
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// The running platform as SDL names it: "Linux", "Windows", "Mac OS X",
  /// "Android", "iOS", ...
  virtual std::string platformName() const = 0;
  bool isAndroid() const { return platformName() == "Android"; }
  bool isIos() const { return platformName() == "iOS"; }
  /// Whether the player has a back key: an Android phone's back button, a
  /// desktop's Escape. iPhones have none, and an unknown system is not
  /// assumed to have one.
  virtual bool hasBackKey() const { return hasBackKey(platformName()); }
  /// The answer for a platform named as platformName() names it.
  static bool hasBackKey(const std::string& platformName);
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
  /// Only an https: or http: link (platform/WebLink.h) is opened; false for
  /// anything else.
  virtual bool openUrl(const std::string& url) = 0;
  /// Shows, in the system's viewer, the file at `path` if it is the one this
  /// platform's writeFile() last wrote and still a regular file there; false
  /// (nothing opened) for any other path.
  virtual bool openPicture(const std::string& path) {
    (void)path;
    return false;
  }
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

  /// Whether the game covers the whole screen (a desktop window made
  /// fullscreen); a phone or a headless run has no window to change.
  virtual bool fullscreen() const { return false; }
  /// Makes the window fullscreen or a window again, and remembers the choice
  /// for the next start; does nothing where there is no window.
  virtual void setFullscreen(bool on) { (void)on; }

  /// Puts text on the system clipboard; false where there is none.
  virtual bool setClipboardText(const std::string& text) {
    (void)text;
    return false;
  }

  /// Where the services' answers wait for the game's thread.
  MainThreadQueue& answers() { return answers_; }
  /// Runs the answers that came in since the last call (the frame loop's
  /// first step).
  std::size_t deliverAnswers() { return answers_.deliver(); }
  /// The game-services platform: the one installed, else scripted services
  /// that accept everything and keep it in memory.
  GameServices& gameServices();
  void setGameServices(std::unique_ptr<GameServices> s);
  /// The share sheet: the one installed, else an in-game one.
  ShareSheet& shareSheet();
  void setShareSheet(std::unique_ptr<ShareSheet> s);
  /// The rewarded adverts: the network installed, else a scripted one that
  /// always has an advert ready.
  AdNetwork& ads();
  /// Installs `network` (null: back to an always-ready ScriptedAds).
  void setAds(std::unique_ptr<AdNetwork> network);

  /// The installed platform (a HeadlessPlatform until something else is set).
  static Platform& current();
  /// Installs `p` (null: back to a fresh HeadlessPlatform).
  static void set(std::unique_ptr<Platform> p);

 private:
  // Declared first, so it outlives the services that post to it.
  MainThreadQueue answers_;
  std::unique_ptr<GameServices> services_;
  std::unique_ptr<ShareSheet> share_;
  std::unique_ptr<AdNetwork> ads_;
};

}  // namespace fl
