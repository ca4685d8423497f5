/*
 * Converts an SDL surface to a fixed byte order and encodes it as a PNG in memory before the
 * output file is opened, so a failed encode never reaches the disk.
 */
#include "engine/sdl/PngFile.h"

#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/PngPixels.h"

namespace fl {

// `out` is left empty on every failure; `why` may be null.
bool encodePng(SDL_Surface* surface, std::string& out, std::string* why) {
  out.clear();
  if (!surface) {
    if (why) *why = "nothing drawn";
    return false;
  }
  // Byte order R, G, B(, A) whatever the surface's own layout; alpha only
  // where the surface has it.
  const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
  SDL_Surface* rows =
      SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
  if (!rows) {
    if (why) *why = std::string("can't encode the PNG: ") + SDL_GetError();
    return false;
  }
  std::vector<std::uint8_t> bytes;
  // The pitch is passed because SDL may pad rows: three RGB24 pixels fill 9 bytes, but rows can
  // start 12 apart.
  const bool ok = encodePngPixels({static_cast<const std::uint8_t*>(rows->pixels), rows->w, rows->h,
                                   alpha ? 4 : 3, std::size_t(rows->pitch)},
                                  bytes);
  // Freed before the result is tested, so both outcomes release the copy.
  SDL_FreeSurface(rows);
  if (!ok) {
    if (why) *why = "can't encode the PNG";
    return false;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool savePngFile(SDL_Surface* surface, const std::string& path, std::string* why) {
  std::string bytes;
  if (!encodePng(surface, bytes, why)) return false;
  AtomicOutput file;
  // Stops at the first step that fails, so commit() runs only after a complete append.
  if (file.open(path, Replacing::RegularFile) && file.append(bytes) && file.commit()) return true;
  if (why) *why = file.error().text();
  return false;
}

}  // namespace fl
