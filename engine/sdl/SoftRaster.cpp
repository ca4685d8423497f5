#include "engine/sdl/SoftRaster.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/SpanBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define FL_SSE2 1
#endif

namespace fl {

namespace {

// x / 255, rounded, for x up to 255 * 255 in each 16-bit half of a word.
inline std::uint32_t div255Pairs(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Premultiplied "over". The sum can't carry between channels: a
// premultiplied colour never exceeds its alpha, and the destination's share
// is at most 255 - alpha.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t ia = 255 - (s >> 24);
  return s + div255Pairs((d & 0x00ff00ffu) * ia) +
         (div255Pairs(((d >> 8) & 0x00ff00ffu) * ia) << 8);
}

// std::lround without the library call, for the per-row and per-pixel
// roundings: the same result for every float (checked exhaustively), since x
// minus its truncation is exact in float; far out it is std::lround itself.
inline long roundHalfAway(float x) {
  if (!(std::fabs(x) < 1073741824.0f)) return std::lround(x);
  const std::int32_t i = std::int32_t(x);
  const float frac = x - float(i);
  return frac >= 0.5f ? i + 1 : frac <= -0.5f ? i - 1 : i;
}

// std::ceil to an int for 0 <= x < 2^31, without the library's rounding
// sequence: truncation is the floor there.
inline int ceilToInt(float x) {
  const int i = int(x);
  return float(i) < x ? i + 1 : i;
}

// Rows [lo, hi) hold everything drawn between screen heights minY and maxY,
// with two rows to spare each side for rounding (a one-to-one copy lands on
// the nearest whole row); anything not finite or far off
// the frame keeps every row, so the draw itself decides.
void rowsCovering(float minY, float maxY, int& lo, int& hi) {
  constexpr float kFar = 1 << 30;
  if (!(minY > -kFar && maxY < kFar)) {
    lo = INT_MIN;
    hi = INT_MAX;
    return;
  }
  lo = int(std::floor(minY)) - 2;
  hi = int(std::ceil(maxY)) + 2;
}

// A tint folded into per-channel factors for premultiplied texels.
SpanTint factorsOf(Tint t) {
  return {t.a, std::uint32_t((t.r * t.a + 127) / 255), std::uint32_t((t.g * t.a + 127) / 255),
          std::uint32_t((t.b * t.a + 127) / 255)};
}

// Narrows steps [k0, k1) of a 16.16 walk a + k * step to those whose texel
// clamp(x >> 16, 0, max) lies in [lo, hi), exactly: a clamped texel at 0 or
// max counts as that texel. Texels move monotonically along the walk, so the
// steps that qualify form one run.
void keepTexels(std::int64_t a, std::int64_t step, int lo, int hi, int max, int& k0, int& k1) {
  if (lo >= hi) {
    k1 = k0;
    return;
  }
  // lo <= texel < hi  <=>  A <= a + k * step <= B, either end open at the
  // raster's edge, where the clamp keeps every step beyond it.
  constexpr std::int64_t kNone = INT64_MAX / 4;
  const std::int64_t A = lo > 0 ? std::int64_t(lo) << 16 : -kNone;
  const std::int64_t B = hi <= max ? (std::int64_t(hi) << 16) - 1 : kNone;
  auto floorDiv = [](std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
  };
  auto ceilDiv = [&](std::int64_t n, std::int64_t d) { return -floorDiv(-n, d); };
  std::int64_t from = k0, to = std::int64_t(k1) - 1;
  if (step == 0) {
    if (a < A || a > B) k1 = k0;
    return;
  }
  if (step > 0) {
    if (A > -kNone) from = std::max(from, ceilDiv(A - a, step));
    if (B < kNone) to = std::min(to, floorDiv(B - a, step));
  } else {
    if (B < kNone) from = std::max(from, ceilDiv(B - a, step));
    if (A > -kNone) to = std::min(to, floorDiv(A - a, step));
  }
  if (from > to) {
    k1 = k0;
    return;
  }
  k0 = int(from);
  k1 = int(to + 1);
}

// One row of a triangle: each edge's function along the row is
// across - up * (cx - x), as edge() in fillTriangle computes it.
struct TriangleRow {
  struct Edge {
    float across, up, x;
    bool owned;  // a pixel centre on it is inside (top-left rule)
  } e[3];
  float cy, inv;
  SDL_Color ca, cb, cc;
};

// The premultiplied colour fillTriangle blends at column x, 0 outside.
inline std::uint32_t shadePixel(const TriangleRow& r, int x) {
  const float cx = x + 0.5f;
  float w[3];
  for (int i = 0; i < 3; ++i) {
    w[i] = r.e[i].across - r.e[i].up * (cx - r.e[i].x);
    if (w[i] < 0 || (w[i] == 0 && !r.e[i].owned)) return 0;
  }
  const float ka = w[0] * r.inv, kb = w[1] * r.inv, kc = w[2] * r.inv;
  auto mix = [&](std::uint8_t SDL_Color::*ch) {
    return std::uint32_t(roundHalfAway(ka * (r.ca.*ch) + kb * (r.cb.*ch) + kc * (r.cc.*ch)));
  };
  const std::uint32_t al = std::min<std::uint32_t>(255, mix(&SDL_Color::a));
  if (al == 0) return 0;
  const std::uint32_t straight = al << 24 | std::min<std::uint32_t>(255, mix(&SDL_Color::r)) << 16 |
                                 std::min<std::uint32_t>(255, mix(&SDL_Color::g)) << 8 |
                                 std::min<std::uint32_t>(255, mix(&SDL_Color::b));
  return al << 24 | div255Pairs((straight & 0x00ff00ffu) * al) |
         div255Pairs(((straight >> 8) & 0xff) * al) << 8;
}

#if FL_SSE2
// Four columns at once with the very same float operations, in the same
// order, so every lane rounds as shadePixel() does. A group whose colour
// sums leave the range the lanes' rounding covers is done one by one. The
// last group may reach up to three columns past the row's end: `out` has
// room for them, and they are never blended.
void shadeRowSse2(const TriangleRow& r, int x, int n, std::uint32_t* out) {
  int i = 0;
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 limit = _mm_set1_ps(1073741824.0f);
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128i c255 = _mm_set1_epi32(255);
  auto channel = [](const SDL_Color& c, std::uint8_t SDL_Color::*ch) {
    return _mm_set1_ps(float(c.*ch));
  };
  std::uint8_t SDL_Color::*const chans[4] = {&SDL_Color::a, &SDL_Color::r, &SDL_Color::g,
                                             &SDL_Color::b};
  __m128 fa[4], fb[4], fc[4];
  for (int k = 0; k < 4; ++k) {
    fa[k] = channel(r.ca, chans[k]);
    fb[k] = channel(r.cb, chans[k]);
    fc[k] = channel(r.cc, chans[k]);
  }
  const __m128 inv = _mm_set1_ps(r.inv);
  for (; i < n; i += 4) {
    const int x0 = x + i;
    const __m128 cx = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x0, x0 + 1, x0 + 2, x0 + 3)), half);
    __m128 w[3];
    __m128i outside = _mm_setzero_si128();
    for (int e = 0; e < 3; ++e) {
      const TriangleRow::Edge& g = r.e[e];
      w[e] = _mm_sub_ps(_mm_set1_ps(g.across),
                        _mm_mul_ps(_mm_set1_ps(g.up), _mm_sub_ps(cx, _mm_set1_ps(g.x))));
      __m128 out = _mm_cmplt_ps(w[e], _mm_setzero_ps());
      if (!g.owned) out = _mm_or_ps(out, _mm_cmpeq_ps(w[e], _mm_setzero_ps()));
      outside = _mm_or_si128(outside, _mm_castps_si128(out));
    }
    if (_mm_movemask_epi8(outside) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_setzero_si128());
      continue;
    }
    const __m128 ka = _mm_mul_ps(w[0], inv), kb = _mm_mul_ps(w[1], inv), kc = _mm_mul_ps(w[2], inv);
    __m128i v[4];  // a, r, g, b: 0..255
    __m128 far = _mm_setzero_ps();
    for (int k = 0; k < 4; ++k) {
      const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ka, fa[k]), _mm_mul_ps(kb, fb[k])),
                                    _mm_mul_ps(kc, fc[k]));
      // Not below 2^30 in size (or not a number): the library's rounding.
      far = _mm_or_ps(far, _mm_cmpnlt_ps(_mm_and_ps(sum, absMask), limit));
      __m128i t = _mm_cvttps_epi32(sum);
      const __m128 frac = _mm_sub_ps(sum, _mm_cvtepi32_ps(t));
      t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(frac, half)));
      t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmple_ps(frac, _mm_set1_ps(-0.5f))));
      // As an unsigned min with 255: a negative value is far above it.
      const __m128i big =
          _mm_or_si128(_mm_cmpgt_epi32(t, c255), _mm_cmplt_epi32(t, _mm_setzero_si128()));
      v[k] = _mm_or_si128(_mm_and_si128(big, c255), _mm_andnot_si128(big, t));
    }
    if (_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(outside), far)) != 0) {
      for (int k = 0; k < 4; ++k) out[i + k] = shadePixel(r, x0 + k);
      continue;
    }
    // Premultiplied, rounded as div255Pairs(): products stay below 2^16.
    auto div255 = [](__m128i p) {
      p = _mm_add_epi32(p, _mm_set1_epi32(128));
      return _mm_srli_epi32(_mm_add_epi32(p, _mm_srli_epi32(p, 8)), 8);
    };
    const __m128i al = v[0];
    const __m128i pr = div255(_mm_mullo_epi16(v[1], al));
    const __m128i pg = div255(_mm_mullo_epi16(v[2], al));
    const __m128i pb = div255(_mm_mullo_epi16(v[3], al));
    __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(al, 24), _mm_slli_epi32(pr, 16)),
                              _mm_or_si128(_mm_slli_epi32(pg, 8), pb));
    const __m128i none = _mm_or_si128(outside, _mm_cmpeq_epi32(al, _mm_setzero_si128()));
    px = _mm_andnot_si128(none, px);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
  }
}
#endif

void shadeRow(const TriangleRow& r, int x, int n, std::uint32_t* out) {
#if FL_SSE2
  if (blendPath() != BlendPath::Scalar) return shadeRowSse2(r, x, n, out);
#endif
  for (int i = 0; i < n; ++i) out[i] = shadePixel(r, x + i);
}

}  // namespace

Raster Raster::fromStraight(const std::uint32_t* argb, int width, int height) {
  Raster r;
  r.width = std::max(0, width);
  r.height = std::max(0, height);
  r.pixels.resize(std::size_t(r.width) * r.height);
  r.first.assign(r.height, 0);
  r.last.assign(r.height, 0);
  r.opaque = true;
  r.left = r.width;
  r.top = r.height;
  r.right = r.bottom = 0;
  for (int y = 0; y < r.height; ++y) {
    int lo = r.width, hi = 0;
    for (int x = 0; x < r.width; ++x) {
      const std::uint32_t p = argb[std::size_t(y) * r.width + x];
      const std::uint32_t a = p >> 24;
      if (a != 255) r.opaque = false;
      if (a == 0) {
        r.pixels[std::size_t(y) * r.width + x] = 0;
        continue;
      }
      lo = std::min(lo, x);
      hi = x + 1;
      const std::uint32_t rb = div255Pairs((p & 0x00ff00ffu) * a);
      const std::uint32_t g = div255Pairs(((p >> 8) & 0xff) * a);
      r.pixels[std::size_t(y) * r.width + x] = a << 24 | rb | g << 8;
    }
    if (lo < hi) {
      r.first[y] = std::uint16_t(lo);
      r.last[y] = std::uint16_t(hi);
      r.left = std::min(r.left, lo);
      r.right = std::max(r.right, hi);
      r.top = std::min(r.top, y);
      r.bottom = y + 1;
    }
  }
  if (r.left >= r.right) r.left = r.top = r.right = r.bottom = 0;
  return r;
}

Raster Raster::fromSurface(SDL_Surface* s) {
  if (!s) return {};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!c) return {};
  std::vector<std::uint32_t> rows(std::size_t(c->w) * c->h);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&rows[std::size_t(y) * c->w],
                static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch, std::size_t(c->w) * 4);
  SDL_UnlockSurface(c);
  Raster r = fromStraight(rows.data(), c->w, c->h);
  SDL_FreeSurface(c);
  return r;
}

void SoftTarget::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint32_t v = 0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
  for (int y = y0_; y < y1_; ++y) std::fill_n(row(y), w_, v);
}

void SoftTarget::copyOpaque(const Raster& src, int x, int y, int w, int h) {
  if (src.empty() || w <= 0 || h <= 0) return;
  const int x0 = std::max(x, 0), x1 = std::min(x + w, w_);
  const int y0 = std::max(y, y0_), y1 = std::min(y + h, y1_);
  if (x0 >= x1 || y0 >= y1) return;
  if (w == src.width && h == src.height) {
    for (int ty = y0; ty < y1; ++ty)
      std::memcpy(row(ty) + x0, &src.pixels[std::size_t(ty - y) * src.width + (x0 - x)],
                  std::size_t(x1 - x0) * 4);
    return;
  }
  // Column tx reads texel (tx - x) * W / w, the same in every row, so the
  // columns are found once, as runs of neighbouring texels: a row is then a
  // few block copies. Background tiles are a pixel off their raster's size
  // at most zooms, which puts the whole screen through here.
  struct Run {
    int at, from, n;
  };
  thread_local std::vector<Run> runs;
  runs.clear();
  const std::int64_t W = src.width, k0 = x0 - x;
  std::int64_t q = k0 * W / w, r = k0 * W % w;
  const std::int64_t stepQ = W / w, stepR = W % w;
  for (int tx = x0; tx < x1; ++tx) {
    if (!runs.empty() && runs.back().from + runs.back().n == q)
      ++runs.back().n;
    else
      runs.push_back({tx, int(q), 1});
    q += stepQ;
    r += stepR;
    if (r >= w) {
      r -= w;
      ++q;
    }
  }
  for (int ty = y0; ty < y1; ++ty) {
    const int sy = int(std::int64_t(ty - y) * src.height / h);
    const std::uint32_t* s = &src.pixels[std::size_t(sy) * src.width];
    std::uint32_t* d = row(ty);
    for (const Run& run : runs) {
      if (run.n == 1)
        d[run.at] = s[run.from];
      else
        std::memcpy(d + run.at, s + run.from, std::size_t(run.n) * 4);
    }
  }
}

void SoftTarget::draw(const Raster& src, const RasterPlacement& at, Tint tint) {
  if (src.empty() || tint.a == 0) return;
  // One texel to one pixel, unmirrored: the origin only needs rounding onto
  // the pixel grid, as SDL does with a float destination of the same size.
  constexpr float kEps = 1e-4f;
  if (std::fabs(at.du.x - 1) < kEps && std::fabs(at.dv.y - 1) < kEps && std::fabs(at.du.y) < kEps &&
      std::fabs(at.dv.x) < kEps) {
    drawExact(src, int(std::lround(at.origin.x)), int(std::lround(at.origin.y)), tint);
    return;
  }
  drawMapped(src, at, tint);
}

void SoftTarget::drawExact(const Raster& src, int x0, int y0, Tint tint) {
  const int sy0 = std::max(0, y0_ - y0), sy1 = std::min(src.height, y1_ - y0);
  const int clipLo = std::max(0, -x0), clipHi = std::min(src.width, w_ - x0);
  const SpanTint t = factorsOf(tint);
  for (int sy = sy0; sy < sy1; ++sy) {
    const int lo = std::max<int>(src.first[sy], clipLo), hi = std::min<int>(src.last[sy], clipHi);
    if (lo >= hi) continue;
    blendSpan(row(y0 + sy) + x0 + lo, &src.pixels[std::size_t(sy) * src.width + lo], hi - lo, t);
  }
}

void SoftTarget::drawMapped(const Raster& src, const RasterPlacement& at, Tint tint) {
  const Vec2 o = at.origin, du = at.du, dv = at.dv;
  const float det = du.x * dv.y - dv.x * du.y;
  if (std::fabs(det) < 1e-9f) return;
  const float W = float(src.width), H = float(src.height);
  // Screen footprint: the four corners' bounding rows.
  const Vec2 c[4] = {o, o + du * W, o + dv * H, o + du * W + dv * H};
  float minY = c[0].y, maxY = c[0].y;
  for (const Vec2& p : c) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int y0 = std::max(y0_, int(std::floor(minY))), y1 = std::min(y1_, int(std::ceil(maxY)));
  if (y0 >= y1) return;
  // Texel coordinates as linear functions of the pixel: u = uC + uX x + uY y.
  const float uX = dv.y / det, uY = -dv.x / det, vX = -du.y / det, vY = du.x / det;
  const float uC = -(uX * o.x + uY * o.y), vC = -(vX * o.x + vY * o.y);
  const SpanTint t = factorsOf(tint);
  const int maxU = src.width - 1, maxV = src.height - 1;
  const bool reference = blendPath() == BlendPath::Scalar;
  // Steps in 16.16 fixed point; art is at most 4096 texels across, so the
  // coordinates (and a pixel's overshoot past an edge) fit in 32 bits.
  const std::int32_t stepU = std::int32_t(std::lround(uX * 65536)),
                     stepV = std::int32_t(std::lround(vX * 65536));
  struct {
    bool set = false;
    std::uint32_t key = 0;
    float lo = 0, hi = 0;
  } uMemo;
  struct {
    bool set = false;
    std::int32_t u = 0;
    int first = 0, last = 0, n = 0, k0 = 0, k1 = 0;
  } spanMemo;
  for (int y = y0; y < y1; ++y) {
    const float cy = y + 0.5f;
    const float uA = uC + uY * cy + uX * 0.5f, vA = vC + vY * cy + vX * 0.5f;  // at x = 0
    // The columns whose centres fall inside 0 <= u < W and 0 <= v < H.
    float lo = 0, hi = float(w_);
    auto limit = [&](float a, float k, float size) {
      if (std::fabs(k) < 1e-12f) {
        if (a < 0 || a >= size) hi = lo - 1;
        return;
      }
      float e0 = -a / k, e1 = (size - a) / k;
      if (e0 > e1) std::swap(e0, e1);
      lo = std::max(lo, e0);
      hi = std::min(hi, e1);
    };
    // A row scaled but not turned starts at the same u as the row above: its
    // limits are the ones already found (the same inputs give the same floats).
    const std::uint32_t uKey = std::bit_cast<std::uint32_t>(uA);
    if (uMemo.set && uMemo.key == uKey) {
      lo = uMemo.lo;
      hi = uMemo.hi;
    } else {
      limit(uA, uX, W);
      uMemo = {true, uKey, lo, hi};
    }
    limit(vA, vX, H);
    if (!(lo < hi)) continue;
    // 0 <= lo < hi <= the frame's width here.
    const int xs = ceilToInt(lo), xe = std::min(w_, ceilToInt(hi));
    if (xs >= xe) continue;
    std::int32_t u = std::int32_t(roundHalfAway((uA + uX * xs) * 65536));
    std::int32_t v = std::int32_t(roundHalfAway((vA + vX * xs) * 65536));
    std::uint32_t* d = row(y);
    constexpr int kRun = 128;
    std::uint32_t texels[kRun];
    if (reference) {
      referenceRow(src, d, xs, xe, u, v, stepU, stepV, t);
      continue;
    }
    // Only the pixels whose texel holds something: along a scaled row, that
    // row's span; across a turned one, the raster's box of art. Every pixel
    // left out would have read an empty texel.
    int k0 = 0, k1 = xe - xs;
    if (stepV == 0) {
      const int tv = std::clamp(v >> 16, 0, maxV);
      const int first = src.first[std::size_t(tv)], last = src.last[std::size_t(tv)];
      if (spanMemo.set && spanMemo.u == u && spanMemo.first == first && spanMemo.last == last &&
          spanMemo.n == k1) {
        k0 = spanMemo.k0;
        k1 = spanMemo.k1;
      } else {
        const int n = k1;
        keepTexels(u, stepU, first, last, maxU, k0, k1);
        spanMemo = {true, u, first, last, n, k0, k1};
      }
    } else {
      keepTexels(u, stepU, src.left, std::min(src.right, src.width), maxU, k0, k1);
      keepTexels(v, stepV, src.top, std::min(src.bottom, src.height), maxV, k0, k1);
    }
    if (k0 >= k1) continue;
    if (stepV == 0 && stepU > 65536 - 8192 && stepU <= 65536) {
      // Hardly magnified, as a tile reaching a pixel into the next is: the
      // texels come in long runs of neighbours along one raster row, each
      // blended straight from the raster instead of gathered first.
      const std::uint32_t* texRow =
          &src.pixels[std::size_t(std::clamp(v >> 16, 0, maxV)) * src.width];
      // Each step moves on one texel less `lag` in 16.16: from a texel's
      // fraction f, the next f / lag steps move on a whole texel each, and
      // the one after reads the same texel again.
      const std::int32_t lag = 65536 - stepU;
      std::int32_t pos = u + k0 * stepU;
      for (int x = xs + k0, end = xs + k1; x < end;) {
        const int texel = pos >> 16;
        int n = 1;
        if (texel >= 0 && texel <= maxU) {
          const int steps = lag == 0 ? end - x : (pos & 0xffff) / lag;
          n = std::min({steps + 1, end - x, maxU - texel + 1});
        }
        blendSpan(d + x, texRow + std::clamp(texel, 0, maxU), n, t);
        x += n;
        pos += n * stepU;
      }
      continue;
    }
    TexelWalk walk{src.pixels.data(), src.width,      maxU,  maxV,
                   u + k0 * stepU,    v + k0 * stepV, stepU, stepV};
    for (int x = xs + k0, end = xs + k1; x < end;) {
      const int n = std::min(kRun, end - x);
      gatherSpan(texels, n, walk);
      blendSpan(d + x, texels, n, t);
      x += n;
    }
  }
}

// The straightforward row the faster paths must match pixel for pixel: the
// scalar path draws this way, and the tests hold the others to it.
void SoftTarget::referenceRow(const Raster& src, std::uint32_t* d, int xs, int xe, std::int32_t u,
                              std::int32_t v, std::int32_t stepU, std::int32_t stepV,
                              const SpanTint& t) const {
  const int maxU = src.width - 1, maxV = src.height - 1;
  int x = xs;
  constexpr int kRun = 128;
  std::uint32_t texels[kRun];
  if (stepV == 0) {
    // Scaled but not turned: the row reads one raster row, whose empty
    // margins (and empty rows) are skipped without reading them. The
    // texel of pixel x is the one the general loop below would read.
    const int tv = std::clamp(v >> 16, 0, maxV);
    const int first = src.first[std::size_t(tv)], last = src.last[std::size_t(tv)];
    auto inSpan = [&](int px) {
      const int tu = std::clamp((u + (px - xs) * stepU) >> 16, 0, maxU);
      return tu >= first && tu < last;
    };
    int end = xe;
    while (x < end && !inSpan(x)) ++x;
    while (end > x && !inSpan(end - 1)) --end;
    if (x >= end) return;
    const std::uint32_t* texRow = &src.pixels[std::size_t(tv) * src.width];
    u += (x - xs) * stepU;
    while (x < end) {
      const int n = std::min(kRun, end - x);
      for (int k = 0; k < n; ++k, u += stepU) texels[k] = texRow[std::clamp(u >> 16, 0, maxU)];
      blendSpan(d + x, texels, n, t);
      x += n;
    }
    return;
  }
  while (x < xe) {
    const int n = std::min(kRun, xe - x);
    for (int k = 0; k < n; ++k, u += stepU, v += stepV) {
      // Rounding at the span's ends may land a hair outside; clamp rather
      // than read past the raster.
      const int tu = std::clamp(u >> 16, 0, maxU), tv = std::clamp(v >> 16, 0, maxV);
      texels[k] = src.pixels[std::size_t(tv) * src.width + tu];
    }
    blendSpan(d + x, texels, n, t);
    x += n;
  }
}

void SoftTarget::fillTriangle(const Vec2 p[3], const SDL_Color col[3]) {
  auto edge = [](Vec2 a, Vec2 b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  float area = edge(p[0], p[1], p[2].x, p[2].y);
  if (std::fabs(area) < 1e-6f) return;
  // Counter-clockwise on screen either way round: swap to a fixed winding.
  int i1 = 1, i2 = 2;
  if (area < 0) {
    std::swap(i1, i2);
    area = -area;
  }
  const Vec2 a = p[0], b = p[i1], c = p[i2];
  const SDL_Color ca = col[0], cb = col[i1], cc = col[i2];
  const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(w_, int(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(y0_, int(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(y1_, int(std::ceil(std::max({a.y, b.y, c.y}))));
  if (y0 >= y1) return;
  // Top-left rule: a pixel centre exactly on an edge belongs to the triangle
  // only for a top or left edge, so ribbons of triangles don't double-blend.
  auto owns = [](Vec2 from, Vec2 to) {
    const float dy = to.y - from.y, dx = to.x - from.x;
    return dy > 0 || (dy == 0 && dx < 0);
  };
  const bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
  const float inv = 1 / area;
  // A trail's triangles are long and thin and lie across the screen, so
  // their boxes are mostly empty. Each row visits only the columns between
  // where its edges cross it, widened by more than the float error of the
  // edge test; that test still decides every pixel, so the triangle is
  // exactly the one the whole box would give.
  struct Bound {
    double ax, ay, dx, dy, slack;
  };
  auto boundOf = [&](Vec2 from, Vec2 to) {
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double reachX = std::max(std::fabs(x0 - double(from.x)), std::fabs(x1 - double(from.x)));
    const double reachY = std::max(std::fabs(y0 - double(from.y)), std::fabs(y1 - double(from.y)));
    // Each float operation of edge() errs by half an ulp of its result;
    // eight ulps of the largest term covers all of them.
    const double err = 8 * 0x1p-24 * (std::fabs(dx) * reachY + std::fabs(dy) * reachX) + 1e-30;
    return Bound{from.x, from.y, dx, dy, dy == 0 ? 0 : 1 + err / std::fabs(dy)};
  };
  const Bound bounds[3] = {boundOf(b, c), boundOf(c, a), boundOf(a, b)};
  const bool narrow = std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* d = row(y);
    const float cy = y + 0.5f;
    int xs = x0, xe = x1;
    if (narrow) {
      double lo = x0, hi = x1;
      for (const Bound& e : bounds) {
        if (e.dy == 0) continue;
        // Where the edge crosses this row's centre line: inside is to its
        // right for an edge going up the screen, to its left going down.
        const double at = e.ax + e.dx * (cy - e.ay) / e.dy;
        if (e.dy < 0)
          lo = std::max(lo, at - e.slack - 0.5);
        else
          hi = std::min(hi, at + e.slack + 0.5);
      }
      if (!(lo < hi)) continue;
      xs = std::max(x0, int(std::floor(lo)));
      xe = std::min(x1, int(std::ceil(hi)));
    }
    if (xs >= xe) continue;
    TriangleRow r;
    r.cy = cy;
    r.e[0] = {(c.x - b.x) * (cy - b.y), c.y - b.y, b.x, ownA};
    r.e[1] = {(a.x - c.x) * (cy - c.y), a.y - c.y, c.x, ownB};
    r.e[2] = {(b.x - a.x) * (cy - a.y), b.y - a.y, a.x, ownC};
    r.inv = inv;
    r.ca = ca;
    r.cb = cb;
    r.cc = cc;
    thread_local std::vector<std::uint32_t> shaded;
    if (shaded.size() < std::size_t(xe - xs) + 3) shaded.resize(std::size_t(xe - xs) + 3);
    shadeRow(r, xs, xe - xs, shaded.data());
    blendSpan(d + xs, shaded.data(), xe - xs, SpanTint{});
  }
}

SoftFrame::SoftFrame(int threads) {
  // The CPUs this process may use, not the machine's: under taskset more
  // threads than CPUs only take turns.
  if (threads <= 0) threads = std::min(8, usableCpus());
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

SoftFrame::~SoftFrame() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void SoftFrame::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Command c;
  c.kind = Command::Clear;
  c.tint = {r, g, b, 255};
  commands_.push_back(c);
}

void SoftFrame::copyOpaque(const Raster& src, int x, int y, int w, int h) {
  Command c;
  c.kind = Command::Copy;
  c.raster = &src;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.rowLo = y;
  c.rowHi = h > 0 && y > INT_MAX - h ? INT_MAX : y + h;
  commands_.push_back(c);
}

void SoftFrame::draw(const Raster& src, const RasterPlacement& at, Tint tint) {
  if (src.empty() || tint.a == 0) return;
  Command c;
  c.kind = Command::Draw;
  c.raster = &src;
  c.at = at;
  c.tint = tint;
  const float W = float(src.width), H = float(src.height);
  const float ys[4] = {at.origin.y, at.origin.y + at.du.y * W, at.origin.y + at.dv.y * H,
                       at.origin.y + at.du.y * W + at.dv.y * H};
  rowsCovering(*std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4), c.rowLo, c.rowHi);
  commands_.push_back(c);
}

void SoftFrame::fillTriangle(const Vec2 p[3], const SDL_Color col[3]) {
  Command c;
  c.kind = Command::Triangle;
  std::copy(p, p + 3, c.p);
  std::copy(col, col + 3, c.c);
  rowsCovering(std::min({p[0].y, p[1].y, p[2].y}), std::max({p[0].y, p[1].y, p[2].y}), c.rowLo,
               c.rowHi);
  commands_.push_back(c);
}

void SoftFrame::replay(SoftTarget& t) const {
  // A band meets only the draws that reach its rows; the rest would find
  // that out for themselves, at the cost of their set-up, in every band.
  for (const Command& c : commands_) {
    if (c.rowHi <= t.firstRow() || c.rowLo >= t.endRow()) continue;
    switch (c.kind) {
      case Command::Clear:
        t.clear(c.tint.r, c.tint.g, c.tint.b);
        break;
      case Command::Copy:
        t.copyOpaque(*c.raster, c.x, c.y, c.w, c.h);
        break;
      case Command::Draw:
        t.draw(*c.raster, c.at, c.tint);
        break;
      case Command::Triangle:
        t.fillTriangle(c.p, c.c);
        break;
    }
  }
}

// Bands are handed out one at a time, so a thread that drew a quiet part of
// the frame takes more of the busy rows.
void SoftFrame::bands() {
  SoftTarget band = *target_;
  for (int i = nextBand_++; i < bandCount_; i = nextBand_++) {
    band.setRows(i * bandRows_, (i + 1) * bandRows_);
    replay(band);
  }
}

void SoftFrame::work() {
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
    }
    bands();
    std::lock_guard lock(mutex_);
    if (--busy_ == 0) done_.notify_one();
  }
}

void SoftFrame::run(SoftTarget& target) {
  if (commands_.empty()) return;
  target_ = &target;
  // Bands of 32 rows: small enough to balance, large enough that replaying
  // the command list per band stays cheap.
  bandRows_ = 32;
  bandCount_ = (target.height() + bandRows_ - 1) / bandRows_;
  nextBand_ = 0;
  if (!workers_.empty()) {
    {
      std::lock_guard lock(mutex_);
      busy_ = int(workers_.size());
      ++generation_;
    }
    wake_.notify_all();
  }
  bands();
  if (!workers_.empty()) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
  }
  commands_.clear();
  target_ = nullptr;
}

}  // namespace fl
