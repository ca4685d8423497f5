#include "platform/DesktopPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fl {

namespace {
std::unique_ptr<Platform>& installed() {
  static std::unique_ptr<Platform> p;
  return p;
}

// SDL has no growable memory stream; this one appends to a vector.
Sint64 vectorSize(SDL_RWops* rw) {
  return Sint64(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
size_t vectorWrite(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  const auto* b = static_cast<const std::uint8_t*>(p);
  v->insert(v->end(), b, b + size * n);
  return n;
}
Sint64 vectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // PNG writing only ever asks where it is.
  return whence == RW_SEEK_CUR && offset == 0 ? vectorSize(rw) : -1;
}
int vectorClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

Platform& Platform::current() {
  auto& p = installed();
  if (!p) p = std::make_unique<DesktopPlatform>();
  return *p;
}

void Platform::set(std::unique_ptr<Platform> p) {
  installed() = std::move(p);
}

std::string DesktopPlatform::platformName() const {
  return SDL_GetPlatform();
}

std::string DesktopPlatform::deviceModel() const {
  const char* m = std::getenv("FROSTLINE_DEVICE_MODEL");
  return m && *m ? std::string(m) : std::string("desktop");
}

int DesktopPlatform::screenWidth() const {
  int w = 540, h = 960;
  if (screen_.size) screen_.size(w, h);
  return w;
}

int DesktopPlatform::screenHeight() const {
  int w = 540, h = 960;
  if (screen_.size) screen_.size(w, h);
  return h;
}

bool DesktopPlatform::readScreen(RgbImage& out) {
  return screen_.read && screen_.read(out);
}

bool DesktopPlatform::encodePng(const RgbImage& image, std::vector<std::uint8_t>& out) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < std::size_t(image.width) * image.height * 3)
    return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 24,
      image.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    return false;
  }
  out.clear();
  rw->size = vectorSize;
  rw->seek = vectorSeek;
  rw->read = nullptr;
  rw->write = vectorWrite;
  rw->close = vectorClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  return ok && !out.empty();
}

std::string DesktopPlatform::temporaryCachePath() {
  namespace fs = std::filesystem;
  fs::path dir;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) {
    dir = fs::path(x) / "Frostline";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    dir = fs::path(h) / ".cache" / "Frostline";
  } else if (char* pref = SDL_GetPrefPath("Frostline", "cache")) {
    dir = pref;
    SDL_free(pref);
  } else {
    return {};
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) ? dir.string() : std::string();
}

bool DesktopPlatform::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

bool DesktopPlatform::openUrl(const std::string& url) {
  if (onLink_) onLink_(url);
  if (headless_) return false;
  return !url.empty() && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace fl
