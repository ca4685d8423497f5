#pragma once
// The program's one PNG writer: screenshots, shares, charts and course maps
// all go through it. A picture is written while a player waits (a share at
// the end of a run), so it favours speed over the last few per cent of size:
// each row is stored as its difference to the row above and deflated at
// zlib's fastest level.
#include <cstdint>
#include <vector>

namespace fl {

/// 8-bit rows, top to bottom, `channels` bytes a pixel: 3 (RGB) or 4 (RGBA,
/// straight alpha). Rows are `strideBytes` apart (0: tightly packed).
struct PngPixels {
  const std::uint8_t* data = nullptr;
  int width = 0, height = 0, channels = 3;
  std::size_t strideBytes = 0;
};

/// The whole PNG file's bytes in `out`; false (and `out` empty) for an empty
/// picture, a channel count other than 3 or 4, or a failure to compress.
bool encodePngPixels(const PngPixels& picture, std::vector<std::uint8_t>& out);

}  // namespace fl
