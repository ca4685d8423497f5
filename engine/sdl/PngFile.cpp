#include "engine/sdl/PngFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/AtomicFile.h"

namespace fl {

namespace {

// An SDL stream that grows a string: SDL2 has none of its own.
struct Growing {
  std::string* bytes;
  std::size_t at = 0;
};

Growing& growing(SDL_RWops* rw) {
  return *static_cast<Growing*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL growingSize(SDL_RWops* rw) {
  return Sint64(growing(rw).bytes->size());
}

Sint64 SDLCALL growingSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Growing& g = growing(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? Sint64(g.at)
                                              : Sint64(g.bytes->size());
  if (base + offset < 0) return SDL_SetError("seek before the start");
  g.at = std::size_t(base + offset);
  return Sint64(g.at);
}

size_t SDLCALL growingRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

size_t SDLCALL growingWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Growing& g = growing(rw);
  const std::size_t n = size * count;
  if (g.bytes->size() < g.at + n) g.bytes->resize(g.at + n);
  std::memcpy(g.bytes->data() + g.at, data, n);
  g.at += n;
  return count;
}

int SDLCALL growingClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool encodePng(SDL_Surface* surface, std::string& out, std::string* why) {
  out.clear();
  if (!surface) {
    if (why) *why = "nothing drawn";
    return false;
  }
  Growing g{&out};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (why) *why = SDL_GetError();
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = growingSize;
  rw->seek = growingSeek;
  rw->read = growingRead;
  rw->write = growingWrite;
  rw->close = growingClose;
  rw->hidden.unknown.data1 = &g;
  if (IMG_SavePNG_RW(surface, rw, 1) != 0 || out.empty()) {
    if (why) *why = std::string("can't encode the PNG: ") + SDL_GetError();
    out.clear();
    return false;
  }
  return true;
}

bool savePngFile(SDL_Surface* surface, const std::string& path, std::string* why) {
  std::string bytes;
  if (!encodePng(surface, bytes, why)) return false;
  AtomicOutput file;
  if (file.open(path, Replacing::RegularFile) && file.append(bytes) && file.commit()) return true;
  if (why) *why = file.error().text();
  return false;
}

}  // namespace fl
