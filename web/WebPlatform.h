#pragma once
// The platform of the page: links open in a new tab (after the allow-list
// every platform applies), the share goes to the Web Share API with the
// picture attached, or is downloaded where that API is missing, fullscreen
// is the document's, and the clipboard is the browser's.
#include <string>

#include "platform/HeadlessPlatform.h"
#include "platform/ShareSheet.h"

namespace fl {

class WebPlatform final : public HeadlessPlatform {
 public:
  /// SDL's name for the system, so the game sees a browser wherever it runs.
  std::string platformName() const override { return "Emscripten"; }
  /// Escape is the back key of a keyboard; a phone's back leaves the page.
  bool hasBackKey() const override { return true; }
  bool fullscreen() const override;
  void setFullscreen(bool on) override;
  bool setClipboardText(const std::string& text) override;

 protected:
  /// A web link opens in a new tab; a picture's file:// link (openPicture)
  /// is offered as a download, there being no viewer to hand it to.
  bool launch(const std::string& url) override;
};

/// The share sheet of the page (see WebPlatform).
class WebShareSheet final : public ShareSheet {
 public:
  bool show(const ShareRequest& r) override;
};

}  // namespace fl
