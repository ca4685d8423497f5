#pragma once
// CPU drawing into a 32-bit ARGB8888 frame, for headless frames where SDL's
// software renderer is the bottleneck (its rotated-triangle fill is several
// times slower than this, and its blending doesn't skip empty texels).
//
// Sources are premultiplied-alpha rasters with each row's non-transparent
// span precomputed, so copies skip the empty margins of art. Sampling is
// nearest-texel, like SDL's software renderer, so both paths look the same.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpanBlend.h"

namespace fl {

/// A premultiplied ARGB image. `first[y]..last[y]` (last exclusive) is the
/// column range of row y holding any alpha; an empty row has first == last.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint16_t> first, last;
  bool opaque = false;  ///< every texel has full alpha
  /// Columns [left, right) and rows [top, bottom) hold every texel with any
  /// alpha (made by fromStraight; the default, the whole raster, is always
  /// safe). Turned draws skip the pixels that fall outside.
  int left = 0, top = 0, right = 1 << 16, bottom = 1 << 16;

  bool empty() const { return width <= 0 || height <= 0; }
  /// Copies any SDL surface (converted to ARGB8888 and premultiplied).
  static Raster fromSurface(SDL_Surface* s);
  /// A raster of straight (non-premultiplied) ARGB8888 pixels.
  static Raster fromStraight(const std::uint32_t* argb, int width, int height);
};

/// A tint as 0..255 channels, straight alpha (what SDL's colour and alpha
/// mods mean): the drawn texel is texel * rgb/255, faded by a/255.
struct Tint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool identity() const { return (r & g & b & a) == 255; }
};

/// Where a raster lands: screen position of the raster's top-left corner and
/// the screen step for one texel right (`du`) and one texel down (`dv`).
/// Any non-degenerate affine map works: scaled, rotated, mirrored, sheared.
struct RasterPlacement {
  Vec2 origin, du{1, 0}, dv{0, 1};
  /// The raster stretched onto an axis-aligned screen rectangle.
  static RasterPlacement rect(float x, float y, float w, float h, const Raster& r) {
    return {{x, y}, {w / float(r.width), 0}, {0, h / float(r.height)}};
  }
};

/// Draws into an ARGB8888 frame it doesn't own. Every call clips to the
/// frame and to the current band of rows; nothing outside is read or written.
class SoftTarget {
 public:
  SoftTarget(std::uint32_t* pixels, int width, int height, int pitchBytes)
      : px_(pixels), w_(width), h_(height), stride_(pitchBytes / 4), y1_(height) {}
  explicit SoftTarget(SDL_Surface* s)
      : SoftTarget(static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch) {}

  int width() const { return w_; }
  int height() const { return h_; }
  std::uint32_t* row(int y) const { return px_ + std::ptrdiff_t(y) * stride_; }
  /// Limits drawing to rows [y0, y1) (clamped to the frame), so that bands
  /// of one frame can be drawn by different threads.
  void setRows(int y0, int y1) {
    y0_ = std::max(0, y0);
    y1_ = std::min(h_, y1);
  }
  int firstRow() const { return y0_; }
  int endRow() const { return y1_; }

  /// Fills the whole frame with an opaque colour.
  void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  /// Copies an opaque raster without blending onto the integer rectangle
  /// (x, y, w, h), stretched (nearest) when the sizes differ.
  void copyOpaque(const Raster& src, int x, int y, int w, int h);
  /// Blends a raster "over" the frame. A placement that maps texels one to
  /// one onto whole pixels takes a straight row copy; anything else is
  /// inverse-mapped per pixel, each row clipped to the raster's footprint.
  void draw(const Raster& src, const RasterPlacement& at, Tint tint = {});
  /// Fills a triangle with a colour interpolated between its corners
  /// (straight alpha), sampled at pixel centres; shared edges of adjacent
  /// triangles are drawn once (top-left rule).
  void fillTriangle(const Vec2 p[3], const SDL_Color c[3]);

 private:
  void drawExact(const Raster& src, int x0, int y0, Tint tint);
  void drawMapped(const Raster& src, const RasterPlacement& at, Tint tint);
  void referenceRow(const Raster& src, std::uint32_t* d, int xs, int xe, std::int32_t u,
                    std::int32_t v, std::int32_t stepU, std::int32_t stepV,
                    const SpanTint& t) const;

  std::uint32_t* px_;
  int w_, h_, stride_;
  int y0_ = 0, y1_;
};

/// One frame's drawing as a list, replayed band by band on worker threads.
/// Each band replays every command in order, so a pixel sees exactly the
/// blends it would drawn on one thread: the result doesn't depend on the
/// thread count. Rasters are referenced, not copied, and must outlive run().
class SoftFrame {
 public:
  /// `threads` workers in all (the caller's thread included); 0 picks one per
  /// CPU the process may use (usableCpus()), up to 8.
  explicit SoftFrame(int threads = 0);
  ~SoftFrame();
  SoftFrame(const SoftFrame&) = delete;
  SoftFrame& operator=(const SoftFrame&) = delete;

  void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void copyOpaque(const Raster& src, int x, int y, int w, int h);
  void draw(const Raster& src, const RasterPlacement& at, Tint tint = {});
  void fillTriangle(const Vec2 p[3], const SDL_Color c[3]);
  /// Draws everything recorded into `target` and empties the list.
  void run(SoftTarget& target);
  std::size_t size() const { return commands_.size(); }
  int threads() const { return int(workers_.size()) + 1; }

 private:
  struct Command {
    enum Kind { Clear, Copy, Draw, Triangle } kind = Clear;
    const Raster* raster = nullptr;
    RasterPlacement at;
    Tint tint;
    int x = 0, y = 0, w = 0, h = 0;
    int rowLo = INT_MIN, rowHi = INT_MAX;  // no pixel drawn outside these rows
    Vec2 p[3];
    SDL_Color c[3];
  };
  void replay(SoftTarget& band) const;
  void work();
  void bands();

  std::vector<Command> commands_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  unsigned long generation_ = 0;
  int busy_ = 0;
  bool quit_ = false;
  SoftTarget* target_ = nullptr;
  std::atomic<int> nextBand_{0};
  int bandCount_ = 0, bandRows_ = 0;
};

}  // namespace fl
