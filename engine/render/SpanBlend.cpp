#include "engine/render/SpanBlend.h"

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FL_X86 1
#endif

namespace fl {

namespace {

// x / 255, rounded, for x up to 255 * 255 in each 16-bit half of a word.
inline std::uint32_t div255Pairs(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline std::uint32_t applyTint(std::uint32_t s, const SpanTint& t) {
  const std::uint32_t rb = div255Pairs(((s >> 16) & 0xff) * t.r << 16 | (s & 0xff) * t.b);
  const std::uint32_t ag = div255Pairs((s >> 24) * t.a << 16 | ((s >> 8) & 0xff) * t.g);
  return rb | ag << 8;
}

// Premultiplied "over". The sum can't carry between channels: a
// premultiplied colour never exceeds its alpha, and the destination's share
// is at most 255 - alpha.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t ia = 255 - (s >> 24);
  return s + div255Pairs((d & 0x00ff00ffu) * ia) +
         (div255Pairs(((d >> 8) & 0x00ff00ffu) * ia) << 8);
}

template <bool kTinted>
void blendScalar(std::uint32_t* d, const std::uint32_t* s, int n, const SpanTint& t) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t v = s[i];
    if constexpr (kTinted) v = applyTint(v, t);
    const std::uint32_t a = v >> 24;
    if (a == 255) {
      d[i] = v;
    } else if (a != 0) {
      d[i] = over(d[i], v);
    }
  }
}

#if FL_X86
// The same arithmetic on 16-bit lanes: x * y stays below 2^16 for bytes, and
// so do (x + 128) and (x + 128) + ((x + 128) >> 8), so every lane rounds as
// div255Pairs() does. A fully transparent texel leaves the pixel as it was
// (d * 255 / 255 is d) and an opaque one replaces it, as the scalar
// branches do.
inline __m128i div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its lanes (B G R A order in memory).
inline __m128i alphas(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
}

template <bool kTinted>
inline __m128i blend4(__m128i dst, __m128i src, __m128i tint) {
  const __m128i zero = _mm_setzero_si128();
  __m128i slo = _mm_unpacklo_epi8(src, zero), shi = _mm_unpackhi_epi8(src, zero);
  if constexpr (kTinted) {
    slo = div255(_mm_mullo_epi16(slo, tint));
    shi = div255(_mm_mullo_epi16(shi, tint));
  }
  const __m128i full = _mm_set1_epi16(255);
  const __m128i dlo = _mm_unpacklo_epi8(dst, zero), dhi = _mm_unpackhi_epi8(dst, zero);
  const __m128i lo =
      _mm_add_epi16(slo, div255(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, alphas(slo)))));
  const __m128i hi =
      _mm_add_epi16(shi, div255(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, alphas(shi)))));
  return _mm_packus_epi16(lo, hi);
}

template <bool kTinted>
void blendSse2(std::uint32_t* d, const std::uint32_t* s, int n, const SpanTint& t) {
  const __m128i tint = _mm_setr_epi16(short(t.b), short(t.g), short(t.r), short(t.a), short(t.b),
                                      short(t.g), short(t.r), short(t.a));
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i a = _mm_and_si128(src, alphaMask);
    // Art is mostly empty margin or solid body: skip or copy those runs.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) continue;
    if (!kTinted && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
      continue;
    }
    __m128i* at = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(at, blend4<kTinted>(_mm_loadu_si128(at), src, tint));
  }
  blendScalar<kTinted>(d + i, s + i, n - i, t);
}

__attribute__((target("avx2"))) inline __m256i div255x(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i alphasx(__m256i x) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
}

// Unpacking and packing both work within each 128-bit half, so the pixels
// come back in the order they went in.
template <bool kTinted>
__attribute__((target("avx2"))) inline __m256i blend8(__m256i dst, __m256i src, __m256i tint) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  __m256i slo = _mm256_unpacklo_epi8(src, zero), shi = _mm256_unpackhi_epi8(src, zero);
  if constexpr (kTinted) {
    slo = div255x(_mm256_mullo_epi16(slo, tint));
    shi = div255x(_mm256_mullo_epi16(shi, tint));
  }
  const __m256i dlo = _mm256_unpacklo_epi8(dst, zero), dhi = _mm256_unpackhi_epi8(dst, zero);
  const __m256i lo =
      _mm256_add_epi16(slo, div255x(_mm256_mullo_epi16(dlo, _mm256_sub_epi16(full, alphasx(slo)))));
  const __m256i hi =
      _mm256_add_epi16(shi, div255x(_mm256_mullo_epi16(dhi, _mm256_sub_epi16(full, alphasx(shi)))));
  return _mm256_packus_epi16(lo, hi);
}

// Lanes [0, n) set, for the last few pixels of a span.
__attribute__((target("avx2"))) inline __m256i firstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

template <bool kTinted>
__attribute__((target("avx2"))) void blendAvx2(std::uint32_t* d, const std::uint32_t* s, int n,
                                               const SpanTint& t) {
  const __m256i tint =
      _mm256_setr_epi16(short(t.b), short(t.g), short(t.r), short(t.a), short(t.b), short(t.g),
                        short(t.r), short(t.a), short(t.b), short(t.g), short(t.r), short(t.a),
                        short(t.b), short(t.g), short(t.r), short(t.a));
  const __m256i alphaMask = _mm256_set1_epi32(int(0xff000000u));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i a = _mm256_and_si256(src, alphaMask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
    __m256i* at = reinterpret_cast<__m256i*>(d + i);
    if (!kTinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
      _mm256_storeu_si256(at, src);
      continue;
    }
    _mm256_storeu_si256(at, blend8<kTinted>(_mm256_loadu_si256(at), src, tint));
  }
  // The rest in one masked step: lanes past the span are neither read nor
  // written.
  if (i < n) {
    const __m256i lanes = firstLanes(n - i);
    int* at = reinterpret_cast<int*>(d + i);
    const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
    _mm256_maskstore_epi32(at, lanes, blend8<kTinted>(_mm256_maskload_epi32(at, lanes), src, tint));
  }
}
#endif

void gatherScalar(std::uint32_t* out, int n, TexelWalk& w) {
  std::int32_t u = w.u, v = w.v;
  for (int k = 0; k < n; ++k, u += w.du, v += w.dv) {
    const int tu = std::clamp(u >> 16, 0, w.maxU), tv = std::clamp(v >> 16, 0, w.maxV);
    out[k] = w.pixels[std::ptrdiff_t(tv) * w.stride + tu];
  }
  w.u = u;
  w.v = v;
}

#if FL_X86
// The lanes hold eight consecutive steps of the walk, so lane k sees exactly
// the u and v the scalar loop reaches at step k; shifts are arithmetic in
// both, and a raster's index fits in 32 bits (at most 4096 x 4096 texels).
__attribute__((target("avx2"))) void gatherAvx2(std::uint32_t* out, int n, TexelWalk& w) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u =
      _mm256_add_epi32(_mm256_set1_epi32(w.u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(w.du)));
  __m256i v =
      _mm256_add_epi32(_mm256_set1_epi32(w.v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(w.dv)));
  // Lanes past the span may step beyond 32 bits; they are never used, and
  // vector adds wrap where a scalar overflow would be undefined.
  const __m256i stepU = _mm256_set1_epi32(int(std::uint32_t(w.du) * 8u)),
                stepV = _mm256_set1_epi32(int(std::uint32_t(w.dv) * 8u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i maxU = _mm256_set1_epi32(w.maxU), maxV = _mm256_set1_epi32(w.maxV);
  const __m256i stride = _mm256_set1_epi32(w.stride);
  const int* base = reinterpret_cast<const int*>(w.pixels);
  int k = 0;
  if (w.dv == 0 && w.du >= -65536 && w.du <= 65536 && w.maxU >= 7) {
    // Along one raster row, magnified: eight pixels read at most eight
    // neighbouring texels, so one load and a shuffle replace the gather.
    const int* texRow = base + std::ptrdiff_t(std::clamp(w.v >> 16, 0, w.maxV)) * w.stride;
    for (; k + 8 <= n; k += 8) {
      const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU);
      const int a = _mm256_extract_epi32(tu, 0), b = _mm256_extract_epi32(tu, 7);
      const int from = std::min(std::min(a, b), w.maxU - 7);
      const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texRow + from));
      _mm256_storeu_si256(
          reinterpret_cast<__m256i*>(out + k),
          _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(tu, _mm256_set1_epi32(from))));
      u = _mm256_add_epi32(u, stepU);
    }
  } else if (w.dv == 0 && w.du >= -2 * 65536 && w.du <= 2 * 65536 && w.maxU >= 15) {
    // At most halved, the eight read within sixteen neighbours: two loads,
    // each shuffled, and each lane takes the half its texel is in (vpermd
    // reads only the low three bits of an index).
    const int* texRow = base + std::ptrdiff_t(std::clamp(w.v >> 16, 0, w.maxV)) * w.stride;
    const __m256i seven = _mm256_set1_epi32(7);
    for (; k + 8 <= n; k += 8) {
      const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU);
      const int a = _mm256_extract_epi32(tu, 0), b = _mm256_extract_epi32(tu, 7);
      const int from = std::min(std::min(a, b), w.maxU - 15);
      const __m256i at = _mm256_sub_epi32(tu, _mm256_set1_epi32(from));
      const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texRow + from));
      const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texRow + from + 8));
      _mm256_storeu_si256(
          reinterpret_cast<__m256i*>(out + k),
          _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(near, at),
                             _mm256_permutevar8x32_epi32(far, at), _mm256_cmpgt_epi32(at, seven)));
      u = _mm256_add_epi32(u, stepU);
    }
  }
  for (; k + 8 <= n; k += 8) {
    const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU);
    const __m256i tv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), maxV);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(tv, stride), tu);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_i32gather_epi32(base, at, 4));
    u = _mm256_add_epi32(u, stepU);
    v = _mm256_add_epi32(v, stepV);
  }
  if (k < n) {
    const __m256i lanes = firstLanes(n - k);
    const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), zero), maxU);
    const __m256i tv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), zero), maxV);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(tv, stride), tu);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out + k), lanes,
                           _mm256_mask_i32gather_epi32(zero, base, at, lanes, 4));
  }
  w.u += n * w.du;
  w.v += n * w.dv;
}
#endif

bool runs(BlendPath p) {
  switch (p) {
    case BlendPath::Scalar:
      return true;
#if FL_X86
    case BlendPath::Sse2:
      return true;
    case BlendPath::Avx2:
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

BlendPath g_path = bestBlendPath();

}  // namespace

BlendPath bestBlendPath() {
  if (runs(BlendPath::Avx2)) return BlendPath::Avx2;
  if (runs(BlendPath::Sse2)) return BlendPath::Sse2;
  return BlendPath::Scalar;
}

void setBlendPath(BlendPath p) {
  g_path = runs(p) ? p : bestBlendPath();
}

BlendPath blendPath() {
  return g_path;
}

void blendSpan(std::uint32_t* d, const std::uint32_t* s, int n, const SpanTint& t) {
  const bool tinted = !t.identity();
  switch (g_path) {
#if FL_X86
    case BlendPath::Avx2:
      return tinted ? blendAvx2<true>(d, s, n, t) : blendAvx2<false>(d, s, n, t);
    case BlendPath::Sse2:
      return tinted ? blendSse2<true>(d, s, n, t) : blendSse2<false>(d, s, n, t);
#endif
    default:
      return tinted ? blendScalar<true>(d, s, n, t) : blendScalar<false>(d, s, n, t);
  }
}

void gatherSpan(std::uint32_t* out, int n, TexelWalk& walk) {
#if FL_X86
  if (g_path == BlendPath::Avx2) return gatherAvx2(out, n, walk);
#endif
  gatherScalar(out, n, walk);
}

int usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace fl
