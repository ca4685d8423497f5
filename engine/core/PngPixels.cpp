/*
 * Encodes 8-bit RGB or RGBA pixels as a PNG in memory. Rows are filtered and deflated one at a
 * time through a single zlib stream, and the packed result is then wrapped in the signature and
 * three chunks. Whenever encoding returns false, the output is left empty.
 */
#include "engine/core/PngPixels.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace fl {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
           std::size_t size) {
  // The length counts the data alone, while the CRC also covers the four type bytes, hence size +
  // 4 below.
  put32(out, std::uint32_t(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(size + 4))));
}

}  // namespace

bool encodePngPixels(const PngPixels& p, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!p.data || p.width <= 0 || p.height <= 0 || (p.channels != 3 && p.channels != 4))
    return false;
  const std::size_t row = std::size_t(p.width) * std::size_t(p.channels);
  // A stride of 0 means the rows are tightly packed; a larger one skips the padding after each
  // row.
  const std::size_t stride = p.strideBytes ? p.strideBytes : row;
  if (stride < row) return false;
  // Each row is filtered by its difference to the row above ("up"): flat art
  // and long gradients then deflate to little, even at the fastest level.
  // Row by row into the stream, so only the packed bytes are ever held.
  z_stream z{};
  if (deflateInit(&z, 1) != Z_OK) return false;
  std::vector<std::uint8_t> packed(std::max<std::size_t>(4096, row * std::size_t(p.height) / 8));
  std::vector<std::uint8_t> filtered(row + 1);
  bool ok = true;
  // One turn more than there are rows: with height 2, turns 0 and 1 feed rows and turn 2 feeds
  // nothing but finishes the stream.
  for (int y = 0; y <= p.height && ok; ++y) {
    const bool last = y == p.height;
    if (!last) {
      const std::uint8_t* src = p.data + stride * std::size_t(y);
      // Each row starts with its filter type: 0 is none, for the first row, which has nothing
      // above it; 2 is "up". Differences wrap at 256, so 10 below 250 is stored as 16.
      filtered[0] = y == 0 ? 0 : 2;
      if (y == 0) {
        std::memcpy(filtered.data() + 1, src, row);
      } else {
        const std::uint8_t* above = src - stride;
        for (std::size_t i = 0; i < row; ++i) filtered[1 + i] = std::uint8_t(src[i] - above[i]);
      }
      z.next_in = filtered.data();
      z.avail_in = uInt(filtered.size());
    }
    for (;;) {
      // total_out is the write position, and next_out is worked out again each turn because
      // growing the buffer may move it.
      if (z.total_out == packed.size()) packed.resize(packed.size() * 2);
      z.next_out = packed.data() + z.total_out;
      z.avail_out = uInt(packed.size() - z.total_out);
      const int r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (r == Z_STREAM_END) break;
      // Z_BUF_ERROR only says that no progress was possible this call, so it doesn't end the
      // encoding.
      if (r != Z_OK && r != Z_BUF_ERROR) {
        ok = false;
        break;
      }
      // A full buffer may leave output pending inside zlib, so the row is done only when space is
      // left over too.
      if (!last && z.avail_in == 0 && z.avail_out > 0) break;
    }
  }
  const std::size_t packedSize = z.total_out;
  deflateEnd(&z);
  if (!ok) return false;

  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1a, '\n'};
  out.assign(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  put32(header, std::uint32_t(p.width));
  put32(header, std::uint32_t(p.height));
  // 8 bits, RGB or RGBA, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, std::uint8_t(p.channels == 4 ? 6 : 2), 0, 0, 0});
  chunk(out, "IHDR", header.data(), header.size());
  chunk(out, "IDAT", packed.data(), packedSize);
  chunk(out, "IEND", nullptr, 0);
  return true;
}

}  // namespace fl
