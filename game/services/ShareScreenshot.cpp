/*
 * Turns a press into a share request in two stages. The operation only starts a routine, which
 * waits out the frame and carries the picture from pixels to PNG bytes to a file. A failed step
 * logs and ends the routine before the sheet is reached.
 */
#include "game/services/ShareScreenshot.h"

#include <filesystem>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/services/LinkField.h"
#include "platform/Platform.h"

namespace fl::game {

void ShareScreenshot::reflect(TypeBuilder<ShareScreenshot>& t) {
  t.field("storeLink", &ShareScreenshot::storeLink)
      .satisfies(isLinkValue, kLinkExpected)
      .op("ScreenShot", &ShareScreenshot::shareScreen)
      .routine("TakeSSAndShare", &ShareScreenshot::takeAndShare);
}

void ShareScreenshot::start() {
  // Copied once here, so a later change to storeLink does not reach the shared text.
  webaddress = storeLink;
}

void ShareScreenshot::shareScreen() {
  // The name must match the one reflect() registers the routine under.
  startRoutine("TakeSSAndShare");
}

Routine ShareScreenshot::takeAndShare() {
  // Everything of this frame has moved by then, panels and HUD included.
  co_await endOfFrame();
  Platform& p = Platform::current();
  Engine& e = engine();
  RgbImage image;
  image.width = p.screenWidth();
  image.height = p.screenHeight();
  // Three bytes a pixel, widened before multiplying so int cannot overflow: 1920 x 1080 takes
  // 6,220,800 bytes.
  image.pixels.assign(std::size_t(image.width) * std::size_t(image.height) * 3, 0);
  if (!p.readScreen(image)) {
    e.log("share: the screen could not be read");
    co_return;
  }
  const std::string dir = p.temporaryCachePath();
  if (dir.empty()) {
    e.log("share: there is no cache folder to put the picture in");
    co_return;
  }
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  std::vector<std::uint8_t> png;
  // A failed encode skips the write; both failures log the same message.
  if (!p.encodePng(image, png) || !p.writeFile(path, png)) {
    e.log("share: the picture could not be written to " + path);
    co_return;
  }
  image = {};  // the buffer goes before the sheet opens
  ShareRequest request;
  request.file = path;
  request.subject = kSubject;
  request.text = webaddress;
  e.trace().emit("share", [&](nlohmann::json& j) {
    j["path"] = request.file;
    j["subject"] = request.subject;
    j["text"] = request.text;
  });
  p.shareSheet().show(request);
}

}  // namespace fl::game
