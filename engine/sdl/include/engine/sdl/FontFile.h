#pragma once
// The label font, read once through the bounded reader and opened at each
// pixel size from the bytes in memory. SDL_ttf would otherwise open the path
// itself at every size: a FIFO in its place would hang the first label, a
// device would be read without end, and a file swapped between two sizes
// would give two different fonts.
//
// Contract:
//  - load() needs SDL_ttf initialised. It reads the file (a regular file of
//    at most file_limits::kFont bytes) and opens it once to check that it is
//    a font SDL_ttf can use; on failure error() names the file and the fault.
//  - open() hands out a font that reads from this object's bytes: the caller
//    closes it (TTF_CloseFont) before this object is destroyed.
#include <SDL_ttf.h>

#include <string>

namespace fl {

class FontFile {
 public:
  /// False, with error() set, when the file can't be read or isn't a font.
  bool load(const std::string& path);
  bool ok() const { return !bytes_.empty() && error_.empty(); }
  /// "<path>: <what is wrong>", empty after a successful load().
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  /// The font at `pixelSize`, or null (before a successful load(), or when
  /// SDL_ttf refuses the size).
  TTF_Font* open(int pixelSize) const;

 private:
  std::string path_;
  std::string bytes_;
  std::string error_;
};

}  // namespace fl
