#include "platform/DesktopPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

namespace fl {

namespace {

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

std::string DesktopPlatform::platformName() const {
  return SDL_GetPlatform();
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
  std::string dir = cacheDirFromEnvironment();
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath("Frostline", "cache");
    if (!pref) return {};
    dir = pref;
    SDL_free(pref);
  }
  return ensureDir(dir);
}

bool DesktopPlatform::openUrl(const std::string& url) {
  noteLink(url);
  return !url.empty() && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace fl
