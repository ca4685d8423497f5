#pragma once
// The platform of a desktop computer with SDL: the headless platform plus
// what SDL gives — the platform's name as SDL reports it, links opened in the
// system's browser, the system clipboard, and SDL's preference folder as the
// cache folder's last resort. Linked only by app/ (the window)
// and tests that need a real browser call; the game never sees this type.
#include <functional>

#include "platform/HeadlessPlatform.h"

namespace fl {

class DesktopPlatform : public HeadlessPlatform {
 public:
  /// SDL's name of the system; hasBackKey() follows it, so a desktop's
  /// Escape and an Android phone's back button both count.
  std::string platformName() const override;
  /// As the headless platform, then SDL's per-user preference folder where
  /// there is no HOME.
  std::string temporaryCachePath() override;
  /// SDL's clipboard (the window's); false when SDL refuses.
  bool setClipboardText(const std::string& text) override;

  /// The window's fullscreen state as the program's window driver reports
  /// and changes it (it also stores the choice); without one, a window that
  /// never changes.
  struct Window {
    std::function<bool()> fullscreen;
    std::function<void(bool on)> setFullscreen;
  };
  void setWindow(Window w) { window_ = std::move(w); }
  bool fullscreen() const override { return window_.fullscreen && window_.fullscreen(); }
  void setFullscreen(bool on) override {
    if (window_.setFullscreen) window_.setFullscreen(on);
  }

 protected:
  /// Opens a checked link through SDL_OpenURL (never a shell); false when
  /// that fails.
  bool launch(const std::string& url) override;

 private:
  Window window_;
};

}  // namespace fl
