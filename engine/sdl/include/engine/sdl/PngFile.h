#pragma once
// Pictures the program writes (screenshots, course maps, charts) are encoded
// in memory and handed to the atomic writer whole: a full disk or a dead
// device fails the write with a reason, and never leaves a cut or empty PNG
// under the name.
#include <SDL.h>

#include <string>

namespace fl {

/// Encodes `surface` as PNG bytes into `out`; false (with `why`) on failure.
bool encodePng(SDL_Surface* surface, std::string& out, std::string* why = nullptr);

/// Writes `surface` to `path` as a PNG, replacing what was there only once
/// the whole file is written and synced; false with `why` naming the file and
/// the fault.
bool savePngFile(SDL_Surface* surface, const std::string& path, std::string* why = nullptr);

}  // namespace fl
