// The SIMD span blends against the scalar reference, byte for byte, and the
// drawing thread count against the process's CPU mask.
#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/SpanBlend.h"
#include "engine/sdl/SoftRaster.h"

namespace fl {

static std::string pathName(BlendPath p) {
  switch (p) {
    case BlendPath::Scalar:
      return "Scalar";
    case BlendPath::Sse2:
      return "Sse2";
    case BlendPath::Avx2:
      return "Avx2";
  }
  return "?";
}

// GoogleTest shows a case's path by its name.
static void PrintTo(BlendPath p, std::ostream* os) {
  *os << pathName(p);
}

namespace test {
namespace {

// Puts the best path back whatever a test did.
struct PathScope {
  explicit PathScope(BlendPath p) { setBlendPath(p); }
  ~PathScope() { setBlendPath(bestBlendPath()); }
};

// A premultiplied texel: mostly empty margin or solid body, as art is, with
// translucent edges between.
std::uint32_t texel(Random& rng) {
  const int kind = rng.range(0, 4);
  const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : std::uint32_t(rng.range(1, 255));
  auto ch = [&] { return std::uint32_t(rng.range(0, int(a) + 1)); };
  return a << 24 | ch() << 16 | ch() << 8 | ch();
}

class SpanBlend : public ::testing::TestWithParam<BlendPath> {};

TEST_P(SpanBlend, GivesTheScalarReferencesBytes) {
  if (bestBlendPath() == BlendPath::Scalar && GetParam() != BlendPath::Scalar)
    GTEST_SKIP() << "no SIMD on this CPU";
  if (GetParam() == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
    GTEST_SKIP() << "no AVX2 on this CPU";
  Random rng(99);
  // Factors as a straight tint gives them: no colour above the alpha.
  const SpanTint tints[] = {
      {}, {128, 100, 120, 50}, {255, 0, 255, 10}, {0, 0, 0, 0}, {37, 37, 37, 37}};
  int blended = 0;
  for (int round = 0; round < 2000; ++round) {
    const int n = rng.range(0, 41);
    const int offset = rng.range(0, 4);  // unaligned starts
    std::vector<std::uint32_t> src(std::size_t(n + 4)), dst(std::size_t(n + 4));
    for (auto& s : src) s = texel(rng);
    for (auto& d : dst) d = 0xff000000u | std::uint32_t(rng.range(0, 1 << 24));
    // A run all empty or all solid takes the shortcuts.
    if (round % 7 == 0)
      for (auto& s : src) s = 0;
    if (round % 7 == 1)
      for (auto& s : src) s |= 0xff000000u;
    const SpanTint& tint = tints[round % 5];
    std::vector<std::uint32_t> want = dst, got = dst;
    {
      PathScope scalar(BlendPath::Scalar);
      blendSpan(want.data() + offset, src.data() + offset, n - offset > 0 ? n - offset : 0, tint);
    }
    {
      PathScope path(GetParam());
      ASSERT_EQ(blendPath(), GetParam());
      blendSpan(got.data() + offset, src.data() + offset, n - offset > 0 ? n - offset : 0, tint);
    }
    ASSERT_EQ(got, want) << "round " << round << ", " << n << " texels";
    blended += got != dst;
  }
  EXPECT_GT(blended, 1000) << "most rounds changed the row";
}

// A whole frame through every kind of draw: exact copies, scaled, rotated
// and tinted placements.
TEST_P(SpanBlend, DrawsTheSameFrameAsTheScalarPath) {
  if (GetParam() == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
    GTEST_SKIP() << "no AVX2 on this CPU";
  Random rng(3);
  constexpr int kSide = 40;
  std::vector<std::uint32_t> art(kSide * kSide);
  for (auto& p : art) {
    const std::uint32_t t = texel(rng), a = t >> 24;
    // Straight alpha, as art is read.
    p = a == 0 ? 0 : a << 24 | (t & 0x00ffffffu);
  }
  const Raster r = Raster::fromStraight(art.data(), kSide, kSide);
  auto frame = [&](BlendPath p) {
    PathScope scope(p);
    constexpr int kW = 200, kH = 160;
    std::vector<std::uint32_t> px(kW * kH, 0xff204060u);
    SoftTarget t(px.data(), kW, kH, kW * 4);
    for (int i = 0; i < 40; ++i) {
      const float a = i * 0.41f, k = 0.5f + 0.05f * i;
      const Vec2 du{std::cos(a) * k, std::sin(a) * k}, dv{-du.y, du.x};
      const Tint tint{255, std::uint8_t(60 + 4 * i), 255, std::uint8_t(100 + 3 * i)};
      t.draw(r, {{float(i * 17 % 180), float(i * 29 % 150)}, {1, 0}, {0, 1}},
             i % 2 ? Tint{} : tint);
      t.draw(r, {{float(i * 11 % 190), float(i * 7 % 150)}, du, dv}, i % 3 ? Tint{} : tint);
    }
    return px;
  };
  EXPECT_EQ(frame(GetParam()), frame(BlendPath::Scalar));
}

// A tile stretched a pixel or so wider than its raster reads runs of
// neighbouring texels, which the faster paths blend straight from the
// raster: every stretch up to the largest that takes that way, from
// fractional origins, tinted or not, hanging off either side.
TEST_P(SpanBlend, DrawsAHardlyStretchedRowAsTheScalarPathDoes) {
  if (GetParam() == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
    GTEST_SKIP() << "no AVX2 on this CPU";
  Random rng(7);
  constexpr int kSide = 37;
  std::vector<std::uint32_t> art(kSide * kSide);
  for (auto& p : art) {
    const std::uint32_t t = texel(rng), a = t >> 24;
    p = a == 0 ? 0 : a << 24 | (t & 0x00ffffffu);
  }
  const Raster r = Raster::fromStraight(art.data(), kSide, kSide);
  const float stretches[] = {1.0f, 1.0005f, 186.0f / 185, 38.0f / 37, 1.07f, 1.13f, 1.15f, 1.3f};
  const float lefts[] = {3.25f, 10.5f, -9.7f, 170.4f, 0.0f};
  for (const float k : stretches)
    for (const float left : lefts) {
      SCOPED_TRACE(testing::Message() << "stretch " << k << " from " << left);
      auto frame = [&](BlendPath p) {
        PathScope scope(p);
        constexpr int kW = 200, kH = 60;
        std::vector<std::uint32_t> px(kW * kH, 0xff204060u);
        SoftTarget t(px.data(), kW, kH, kW * 4);
        t.draw(r, {{left, 4.4f}, {k, 0}, {0, 1.2f}});
        t.draw(r, {{left + 0.3f, 9.6f}, {k, 0}, {0, 1}}, {255, 90, 200, 170});
        return px;
      };
      EXPECT_EQ(frame(GetParam()), frame(BlendPath::Scalar));
    }
}

// Walks in every direction, from well before a raster's edge to well past
// the other, so the clamps at both ends are read too.
TEST_P(SpanBlend, GathersTheScalarReferencesTexels) {
  if (GetParam() == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
    GTEST_SKIP() << "no AVX2 on this CPU";
  Random rng(17);
  for (int round = 0; round < 2000; ++round) {
    const int w = rng.range(1, 50), h = rng.range(1, 50);
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (auto& p : px) p = std::uint32_t(rng.range(0, 1 << 30)) * 4 + 1;
    TexelWalk walk{px.data(), w, w - 1, h - 1};
    walk.u = rng.range(-3 * 65536, (w + 3) * 65536);
    walk.v = rng.range(-3 * 65536, (h + 3) * 65536);
    walk.du = round % 5 == 0 ? 0 : rng.range(-3 * 65536, 3 * 65536);
    walk.dv = round % 3 == 0 ? 0 : rng.range(-3 * 65536, 3 * 65536);
    const int n = rng.range(0, 40);
    std::vector<std::uint32_t> want(std::size_t(n) + 1, 0), got = want;
    TexelWalk a = walk, b = walk;
    {
      PathScope scalar(BlendPath::Scalar);
      gatherSpan(want.data(), n, a);
    }
    {
      PathScope path(GetParam());
      gatherSpan(got.data(), n, b);
    }
    ASSERT_EQ(got, want) << "round " << round;
    ASSERT_EQ(b.u, a.u);
    ASSERT_EQ(b.v, a.v);
    ASSERT_EQ(got.back(), 0u) << "nothing written past the run";
  }
}

// Art with empty margins, drawn turned, scaled, mirrored and sheared,
// magnified and minified, hanging off the frame and in a band of it: the
// faster paths leave out the pixels over empty texels, and must leave out no
// other.
TEST_P(SpanBlend, SkipsEmptyArtWithoutChangingAPixel) {
  if (GetParam() == BlendPath::Avx2 && bestBlendPath() != BlendPath::Avx2)
    GTEST_SKIP() << "no AVX2 on this CPU";
  Random rng(5);
  constexpr int kW = 160, kH = 120;
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    const int w = rng.range(1, 48), h = rng.range(1, 48);
    // A box of art somewhere inside, possibly touching an edge, with a few
    // rows and columns of it empty as well.
    const int x0 = rng.range(0, w), x1 = rng.range(x0 + 1, w + 1);
    const int y0 = rng.range(0, h), y1 = rng.range(y0 + 1, h + 1);
    std::vector<std::uint32_t> art(std::size_t(w) * h, 0);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t t = texel(rng), a = t >> 24;
        art[std::size_t(y) * w + x] = a == 0 ? 0 : a << 24 | (t & 0x00ffffffu);
      }
    const Raster r = Raster::fromStraight(art.data(), w, h);
    const float angle = round % 4 == 0 ? 0 : rng.range(-3.2f, 3.2f);
    const float sx = rng.range(0.2f, 6.0f) * (round % 3 == 0 ? -1 : 1), sy = rng.range(0.2f, 6.0f);
    const float shear = round % 5 == 0 ? rng.range(-0.8f, 0.8f) : 0;
    const Vec2 du{std::cos(angle) * sx, std::sin(angle) * sx};
    const Vec2 dv{-std::sin(angle) * sy + shear * du.x, std::cos(angle) * sy + shear * du.y};
    // Centred on the frame or just off it, so most placements show.
    const Vec2 centre{rng.range(-10.0f, float(kW) + 10), rng.range(-10.0f, float(kH) + 10)};
    const Vec2 o = centre - du * (w * 0.5f) - dv * (h * 0.5f);
    const Tint tint = round % 2 ? Tint{} : Tint{200, 255, 90, std::uint8_t(rng.range(1, 256))};
    const int band0 = round % 7 == 0 ? rng.range(0, kH) : 0;
    auto frame = [&](BlendPath p) {
      PathScope scope(p);
      std::vector<std::uint32_t> px(kW * kH, 0xff204060u);
      SoftTarget t(px.data(), kW, kH, kW * 4);
      t.setRows(band0, kH);
      t.draw(r, {o, du, dv}, tint);
      return px;
    };
    const auto want = frame(BlendPath::Scalar);
    ASSERT_EQ(frame(GetParam()), want) << "round " << round;
    drawn += want != std::vector<std::uint32_t>(kW * kH, 0xff204060u);
  }
  EXPECT_GT(drawn, 150) << "most placements show";
}

INSTANTIATE_TEST_SUITE_P(Paths, SpanBlend,
                         ::testing::Values(BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2),
                         [](const auto& info) { return pathName(info.param); });

// taskset narrows the CPUs a process may use; the machine's core count
// would put more threads than that on them.
TEST(DrawThreads, FollowTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int all = CPU_COUNT(&saved);
  EXPECT_EQ(usableCpus(), all);
  cpu_set_t narrow;
  CPU_ZERO(&narrow);
  int kept = 0;
  for (int c = 0; c < CPU_SETSIZE && kept < 2; ++c)
    if (CPU_ISSET(c, &saved)) {
      CPU_SET(c, &narrow);
      ++kept;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof narrow, &narrow), 0);
  const int seen = usableCpus();
  const int threads = SoftFrame(0).threads();
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(seen, kept);
  EXPECT_EQ(threads, kept);
}

}  // namespace
}  // namespace test
}  // namespace fl
