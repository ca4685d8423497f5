#pragma once
// Blending a span of premultiplied ARGB texels "over" a row of the frame,
// optionally tinted: the inner loop of the CPU renderer. The scalar code is
// the reference; the SIMD paths give the very same bytes (the same integer
// rounding, lane by lane), and the widest the CPU has is chosen at start-up.
#include <cstdint>

namespace fl {

/// Per-channel tint factors for premultiplied texels, 0..255 each: a texel's
/// channel c becomes round(c * factor / 255).
struct SpanTint {
  std::uint32_t a = 255, r = 255, g = 255, b = 255;
  bool identity() const { return (a & r & g & b) == 255; }
};

enum class BlendPath { Scalar, Sse2, Avx2 };

/// The widest path this CPU runs (SSE2 on every x86-64).
BlendPath bestBlendPath();
/// The path blendSpan() takes; starts as bestBlendPath(). Setting a path the
/// CPU lacks takes the best one instead. Meant for tests and benchmarks.
void setBlendPath(BlendPath p);
BlendPath blendPath();
/// d[i] = tint(s[i]) over d[i] for i < n.
void blendSpan(std::uint32_t* d, const std::uint32_t* s, int n, const SpanTint& tint);

/// Texels read along a line across a raster, in 16.16 fixed point: texel k
/// is pixels[tv * stride + tu] with tu = clamp((u + k * du) >> 16, 0, maxU)
/// and tv likewise from v, dv and maxV (the clamp catches rounding a hair
/// past the edge). The ends must stay within 32 bits.
struct TexelWalk {
  const std::uint32_t* pixels = nullptr;
  int stride = 0, maxU = 0, maxV = 0;
  std::int32_t u = 0, v = 0, du = 0, dv = 0;
};

/// out[k] = texel k of the walk for k < n, then the walk moved on n texels.
/// The same texels on every path; AVX2 gathers eight at a time.
void gatherSpan(std::uint32_t* out, int n, TexelWalk& walk);

/// CPUs this process may run on (its affinity mask, which `taskset` sets),
/// at least 1.
int usableCpus();

}  // namespace fl
