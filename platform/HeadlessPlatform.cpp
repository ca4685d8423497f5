/*
 * Answers platform queries from build macros, environment variables and callbacks handed in,
 * falling back to fixed defaults. Files and links share state: a successful writeFile() sets the
 * one path openPicture() will accept. Both link calls record through noteLink() before the virtual
 * launch(), so a subclass changes how a link opens without touching the checks or the record.
 */
#include "platform/HeadlessPlatform.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/PngPixels.h"
#include "platform/WebLink.h"
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace fl {

namespace fs = std::filesystem;

std::string HeadlessPlatform::platformName() const {
  // Order matters: Android defines __linux__ and iOS defines __APPLE__.
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "iOS";
#else
  return "Mac OS X";
#endif
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__FreeBSD__)
  return "FreeBSD";
#else
  return "Unknown";
#endif
}

std::string HeadlessPlatform::deviceModel() const {
  const char* m = std::getenv("FROSTLINE_DEVICE_MODEL");
  return m && *m ? std::string(m) : std::string("desktop");
}

int HeadlessPlatform::screenWidth() const {
  int w = 540, h = 960;
  // The callback gets the defaults prefilled, so one that writes neither value leaves 540 by 960.
  if (screen_.size) screen_.size(w, h);
  return w;
}

int HeadlessPlatform::screenHeight() const {
  int w = 540, h = 960;
  if (screen_.size) screen_.size(w, h);
  return h;
}

bool HeadlessPlatform::readScreen(RgbImage& out) {
  return screen_.read && screen_.read(out);
}

bool HeadlessPlatform::encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) {
  out.clear();
  const std::size_t row = std::size_t(image.width) * 3;
  // The signs are tested first because a negative width wraps to a huge row when cast; the size
  // comparison runs only for positive sizes. A 540 by 960 image needs 1620 * 960 = 1555200 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < row * std::size_t(image.height))
    return false;
  return encodePngPixels({image.pixels.data(), image.width, image.height, 3, row}, out);
}

std::string HeadlessPlatform::configuredCacheDir() const {
  if (!cacheDir_.empty()) return cacheDir_;
  // A variable set to an empty string counts as unset, and the search goes on to HOME.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
    return (fs::path(x) / "Frostline").string();
  if (const char* h = std::getenv("HOME"); h && *h)
    return (fs::path(h) / ".cache" / "Frostline").string();
  return {};
}

std::string HeadlessPlatform::ensureDir(const std::string& dir) {
  if (dir.empty()) return {};
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Asks the disk instead of using the result of create_directories(), which is false for a folder
  // that already exists.
  return fs::is_directory(dir, ec) ? dir : std::string();
}

std::string HeadlessPlatform::temporaryCachePath() {
  return ensureDir(configuredCacheDir());
}

bool HeadlessPlatform::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const bool ok = replaceFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      Replacing::RegularFile);
  // A failed write keeps the earlier path, so the last picture that was written can still be
  // opened.
  if (ok) lastWritten_ = path;
  return ok;
}

bool HeadlessPlatform::setClipboardText(const std::string& text) {
  clipboard_ = text;
  return true;
}

void HeadlessPlatform::noteLink(const std::string& url) {
  links_.push_back(url);
  if (onLink_) onLink_(url);
}

bool HeadlessPlatform::openUrl(const std::string& url) {
  noteLink(url);
  return isWebLink(url) && launch(url);
}

bool HeadlessPlatform::openPicture(const std::string& path) {
  // The paths are compared as text: another spelling of the same file is refused.
  if (path.empty() || path != lastWritten_) return false;
  // Replaced by a link or a device since it was written: not ours any more.
  struct stat st {};
  // lstat() doesn't follow a symbolic link, so a link fails the regular-file test even when its
  // target would pass.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string url = fileUrl(path);
  noteLink(url);
  return launch(url);
}

std::string HeadlessPlatform::fileUrl(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).string();
  if (ec) abs = path;
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char ch : abs) {
    // Unsigned, or bytes from 0x80 up could turn negative and index outside hex. A space (0x20)
    // becomes %20, and 0xC3 becomes %C3.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace fl
