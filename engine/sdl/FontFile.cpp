/*
 * Keeps a font file's bytes in memory so open() can make fonts of different pixel sizes from them;
 * load() checks them with a trial open.
 */
#include "engine/sdl/FontFile.h"

#include "engine/core/BoundedFile.h"

namespace fl {

bool FontFile::load(const std::string& path) {
  path_ = path;
  bytes_.clear();
  error_.clear();
  std::string why;
  if (!readFileWithin(path, file_limits::kFont, bytes_, why)) {
    error_ = path + ": " + why;
    return false;
  }
  if (bytes_.empty()) {
    error_ = path + ": it is empty, not a font";
    return false;
  }
  TTF_Font* probe = open(16);
  if (!probe) {
    error_ = path + ": not a font SDL_ttf can read (" + TTF_GetError() + ")";
    bytes_.clear();
    return false;
  }
  TTF_CloseFont(probe);
  return true;
}

TTF_Font* FontFile::open(int pixelSize) const {
  if (bytes_.empty()) return nullptr;
  // The limit keeps the size within what SDL's RWops can address.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_ttf close rw, even on failure; the font reads bytes_ while open, so they must
  // stay unchanged until it is closed.
  return TTF_OpenFontRW(rw, 1, pixelSize);
}

}  // namespace fl
