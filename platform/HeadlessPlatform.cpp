#include "platform/HeadlessPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

bool HeadlessPlatform::encodePng(const RgbImage&, std::vector<std::uint8_t>& out) {
  out.clear();
  return false;
}

std::string HeadlessPlatform::cacheDirFromEnvironment() {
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
  return fs::is_directory(dir, ec) ? dir : std::string();
}

std::string HeadlessPlatform::temporaryCachePath() {
  return ensureDir(cacheDirFromEnvironment());
}

bool HeadlessPlatform::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  f.flush();
  return bool(f);
}

void HeadlessPlatform::noteLink(const std::string& url) {
  links_.push_back(url);
  if (onLink_) onLink_(url);
}

bool HeadlessPlatform::openUrl(const std::string& url) {
  noteLink(url);
  return false;
}

}  // namespace fl
