// The CPU blitter against SDL's software renderer, which it replaces for
// headless frames: the same copies, tints and rotations must give the same
// pixels; clipping must never touch memory outside the frame or its band;
// and threads must not change a single byte.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sdl/SoftRaster.h"

namespace fl::test {
namespace {

constexpr int kW = 96, kH = 80;
constexpr std::uint32_t kBackground = 0xff3080c0u;

// A 24x16 sprite: four opaque quadrants of different colours, a transparent
// margin column at each side, and a translucent bottom row, so that spans,
// blending and orientation all show.
std::vector<std::uint32_t> spritePixels(int& w, int& h) {
  w = 24;
  h = 16;
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = y < h / 2 ? (x < w / 2 ? 0xffff0000u : 0xff00ff00u)
                                  : (x < w / 2 ? 0xff0000ffu : 0xffffff00u);
      if (y == h - 1) v = 0x80ffffffu;
      if (x == 0 || x == w - 1) v = 0;
      px[std::size_t(y) * w + x] = v;
    }
  return px;
}

struct Frame {
  std::vector<std::uint32_t> px = std::vector<std::uint32_t>(std::size_t(kW) * kH, kBackground);
  SoftTarget target() { return SoftTarget(px.data(), kW, kH, kW * 4); }
};

// The same sprite drawn by SDL's software renderer: a plain copy to `dst`
// when `corners` is null, else two textured triangles through the corners
// (top-left, top-right, bottom-right, bottom-left).
std::vector<std::uint32_t> sdlReference(const SDL_Rect* dst, const SDL_FPoint* corners, Tint tint) {
  int w, h;
  auto src = spritePixels(w, h);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(frame, nullptr, kBackground);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  if (!corners) {
    SDL_RenderCopy(r, t, nullptr, dst);
  } else {
    const SDL_Color c{tint.r, tint.g, tint.b, tint.a};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const SDL_Vertex v[4] = {{corners[0], c, {0, 0}},
                             {corners[1], c, {1, 0}},
                             {corners[2], c, {1, 1}},
                             {corners[3], c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, idx, 6);
  }
  SDL_RenderFlush(r);
  std::vector<std::uint32_t> out(std::size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    std::memcpy(&out[std::size_t(y) * kW],
                static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch, kW * 4);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(s);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(frame);
  return out;
}

Raster sprite() {
  int w, h;
  const auto px = spritePixels(w, h);
  return Raster::fromStraight(px.data(), w, h);
}

int channelDiff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8)
    d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// Pixels differing by more than `tolerance` in any channel.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
              int tolerance) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += channelDiff(a[i], b[i]) > tolerance;
  return n;
}

TEST(Raster, PremultipliesAndFindsEachRowsSpan) {
  const Raster r = sprite();
  EXPECT_FALSE(r.opaque);
  EXPECT_EQ(r.first[0], 1);
  EXPECT_EQ(r.last[0], 23) << "transparent margins are outside the span";
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.right, 23);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 16);
  EXPECT_EQ(r.pixels[0], 0u);
  EXPECT_EQ(r.pixels[15 * 24 + 5], 0x80808080u) << "half-alpha white, premultiplied";
  const std::uint32_t solid[4] = {0xff102030u, 0xff405060u, 0xff708090u, 0xffa0b0c0u};
  const Raster o = Raster::fromStraight(solid, 2, 2);
  EXPECT_TRUE(o.opaque);
  EXPECT_EQ(o.pixels[3], 0xffa0b0c0u);
}

TEST(SoftTarget, MatchesSdlsSoftwareRenderer) {
  const Raster r = sprite();
  struct Case {
    const char* what;
    SDL_Rect dst;
    Tint tint;
  };
  const Case cases[] = {
      {"one to one", {30, 20, 24, 16}, {}},
      {"tinted and faded", {30, 20, 24, 16}, {255, 128, 0, 160}},
      {"stretched twice", {10, 10, 48, 32}, {}},
      {"shrunk", {10, 10, 18, 12}, {200, 255, 255, 255}},
      {"hanging off the top-left", {-10, -7, 24, 16}, {}},
      {"hanging off the bottom-right", {85, 70, 24, 16}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    SoftTarget t = f.target();
    t.draw(r, RasterPlacement::rect(c.dst.x, c.dst.y, c.dst.w, c.dst.h, r), c.tint);
    const auto want = sdlReference(&c.dst, nullptr, c.tint);
    // Rounding differs by a step or two. A copy at the raster's own size is
    // exact; nearest sampling of a stretch may pick the neighbouring texel
    // along a column or row of pixels.
    const bool oneToOne = c.dst.w == r.width && c.dst.h == r.height;
    EXPECT_LE(differing(f.px, want, 3), oneToOne ? 0 : c.dst.w + c.dst.h)
        << "of " << c.dst.w * c.dst.h;
  }
}

// SDL's textured triangles drop part of the outer texels, so rotations are
// checked against the texture's own layout instead: each quadrant's centre
// lands where the map sends it, and a half turn on the pixel grid is exactly
// the raster read backwards.
TEST(SoftTarget, RotatesAndMirrorsTheWayTheMapSays) {
  const Raster r = sprite();
  struct Case {
    const char* what;
    float degrees, sx;  // sx -1 mirrors left to right
  };
  const Case cases[] = {{"turned 30", 30, 1},
                        {"turned -75", -75, 1},
                        {"turned 180", 180, 1},
                        {"mirrored", 0, -1},
                        {"mirrored, turned 20", 20, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float a = c.degrees * 3.14159265f / 180, k = 1.5f;
    const Vec2 du{std::cos(a) * k * c.sx, std::sin(a) * k * c.sx},
        dv{-std::sin(a) * k, std::cos(a) * k};
    const Vec2 o = Vec2{48, 40} - du * 12 - dv * 8;
    Frame f;
    SoftTarget t = f.target();
    t.draw(r, {o, du, dv});
    const struct {
      float u, v;
      std::uint32_t colour;
    } quadrants[] = {
        {6, 4, 0xffff0000u}, {18, 4, 0xff00ff00u}, {6, 11, 0xff0000ffu}, {18, 11, 0xffffff00u}};
    for (const auto& q : quadrants) {
      const Vec2 p = o + du * q.u + dv * q.v;
      EXPECT_EQ(f.px[std::size_t(p.y) * kW + std::size_t(p.x)], q.colour) << q.u << ", " << q.v;
    }
    const Vec2 margin = o + du * 0.5f + dv * 4;  // the transparent first column
    EXPECT_EQ(f.px[std::size_t(margin.y) * kW + std::size_t(margin.x)], kBackground);
  }
  Frame turned, reference;
  SoftTarget t = turned.target();
  t.draw(r, {{60, 50}, {-1, 0}, {0, -1}});  // texel (0, 0) ends at the bottom-right
  Raster backwards = r;
  std::reverse(backwards.pixels.begin(), backwards.pixels.end());
  for (int y = 0; y < r.height; ++y) {
    backwards.first[y] = 0;
    backwards.last[y] = std::uint16_t(r.width);
  }
  SoftTarget ref = reference.target();
  ref.draw(backwards, {{36, 34}, {1, 0}, {0, 1}});
  EXPECT_EQ(turned.px, reference.px);
}

TEST(SoftTarget, NeverWritesOutsideTheFrameOrItsBand) {
  const Raster r = sprite();
  // The frame sits inside a larger buffer; its guard rows and columns must
  // stay untouched by sprites hanging off every side.
  constexpr std::uint32_t kGuard = 0x12345678u;
  const int pad = 8, stride = kW + 2 * pad;
  std::vector<std::uint32_t> buf(std::size_t(stride) * (kH + 2 * pad), kGuard);
  for (int y = 0; y < kH; ++y)
    std::fill_n(&buf[std::size_t(y + pad) * stride + pad], kW, kBackground);
  SoftTarget t(&buf[std::size_t(pad) * stride + pad], kW, kH, stride * 4);
  t.setRows(20, 50);
  const Vec2 at[] = {{-20, -12}, {kW - 6.0f, -12}, {-20, kH - 4.0f}, {kW - 6.0f, kH - 4.0f},
                     {40, 10},   {40, 45}};
  for (const Vec2 p : at) {
    t.draw(r, {p, {1, 0}, {0, 1}});
    t.draw(r, {p, {1.3f, 0.7f}, {-0.7f, 1.3f}});
    t.draw(r, {p, {-2, 0}, {0, 2}});
  }
  const Vec2 tri[3] = {{-50, 0}, {200, 30}, {40, 300}};
  const SDL_Color col[3] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}};
  t.fillTriangle(tri, col);
  int guardsHit = 0, outsideBandHit = 0, insideBandHit = 0;
  for (int y = 0; y < kH + 2 * pad; ++y)
    for (int x = 0; x < stride; ++x) {
      const std::uint32_t v = buf[std::size_t(y) * stride + x];
      const bool inFrame = y >= pad && y < kH + pad && x >= pad && x < kW + pad;
      if (!inFrame) {
        guardsHit += v != kGuard;
      } else if (y - pad < 20 || y - pad >= 50) {
        outsideBandHit += v != kBackground;
      } else {
        insideBandHit += v != kBackground;
      }
    }
  EXPECT_EQ(guardsHit, 0);
  EXPECT_EQ(outsideBandHit, 0);
  EXPECT_GT(insideBandHit, 500) << "the band itself was drawn";
}

TEST(SoftTarget, AdjacentTrianglesBlendTheirSharedEdgeOnce) {
  Frame f;
  SoftTarget t = f.target();
  const SDL_Color c[3] = {{255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}};
  // A quad split along its diagonal, its corners on pixel centres' lines.
  const Vec2 a[3] = {{10.5f, 10.5f}, {60.5f, 10.5f}, {60.5f, 50.5f}};
  const Vec2 b[3] = {{10.5f, 10.5f}, {60.5f, 50.5f}, {10.5f, 50.5f}};
  t.fillTriangle(a, c);
  t.fillTriangle(b, c);
  const std::uint32_t once = f.px[std::size_t(20) * kW + 50];
  EXPECT_NE(once, kBackground);
  int doubled = 0, missing = 0;
  for (int y = 11; y < 50; ++y)
    for (int x = 11; x < 60; ++x) {
      doubled += channelDiff(f.px[std::size_t(y) * kW + x], once) > 1 &&
                 f.px[std::size_t(y) * kW + x] != kBackground;
      missing += f.px[std::size_t(y) * kW + x] == kBackground;
    }
  EXPECT_EQ(doubled, 0) << "the diagonal is drawn by one triangle only";
  EXPECT_EQ(missing, 0) << "and by at least one";
}

// A stretched copy is nearest-texel: pixel (x, y) of the rectangle shows
// texel (x * W / w, y * H / h), whatever the ratio and wherever it is cut
// by the frame's edges.
TEST(SoftTarget, StretchedCopyReadsTheNearestTexel) {
  // 7x5 texels, each its own colour.
  std::vector<std::uint32_t> px(35);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | std::uint32_t(i * 0x070503u);
  const Raster r = Raster::fromStraight(px.data(), 7, 5);
  struct Case {
    const char* what;
    SDL_Rect dst;
  };
  const Case cases[] = {
      {"a pixel wider and taller", {10, 10, 8, 6}},
      {"a pixel narrower and shorter", {10, 10, 6, 4}},
      {"three times over", {3, 4, 21, 15}},
      {"by an odd ratio", {5, 5, 30, 11}},
      {"squeezed below one texel a pixel", {5, 5, 3, 2}},
      {"cut by the left and top", {-9, -4, 40, 13}},
      {"cut by the right and bottom", {80, 70, 29, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.target().copyOpaque(r, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int u = x - c.dst.x, v = y - c.dst.y;
        const bool in = u >= 0 && u < c.dst.w && v >= 0 && v < c.dst.h;
        const std::uint32_t want =
            in ? px[std::size_t(v * 5 / c.dst.h) * 7 + u * 7 / c.dst.w] : kBackground;
        wrong += f.px[std::size_t(y) * kW + x] != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Thin triangles at every slant, far-off corners among them: exactly the
// pixels whose centres the edge test puts inside are drawn, so a faster row
// walk can neither drop nor add a pixel at a shallow or steep edge.
TEST(SoftTarget, TriangleCoversExactlyThePixelsInsideIt) {
  auto edge = [](Vec2 a, Vec2 b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  auto owns = [](Vec2 from, Vec2 to) {
    const float dy = to.y - from.y, dx = to.x - from.x;
    return dy > 0 || (dy == 0 && dx < 0);
  };
  const SDL_Color col[3] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
  std::uint32_t seed = 12345;
  auto rnd = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
  };
  for (int n = 0; n < 300; ++n) {
    // A ribbon's piece: two points and a third a hair off their line.
    const Vec2 p0{rnd(-40, kW + 40), rnd(-40, kH + 40)};
    const float angle = rnd(0, 6.2832f), length = n % 10 == 0 ? rnd(500, 5000) : rnd(5, 150);
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const Vec2 p1 = p0 + dir * length;
    const float off = n % 3 == 0 ? rnd(0.01f, 0.6f) : rnd(0.5f, 6);
    const Vec2 p2 = p0 + dir * rnd(0, length) + Vec2{-dir.y, dir.x} * off;
    const Vec2 tri[3] = {p0, p1, p2};
    Frame f;
    f.target().fillTriangle(tri, col);
    Vec2 a = p0, b = p1, c = p2;
    const float area = edge(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-6f) continue;
    if (area < 0) std::swap(b, c);
    int wrong = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const float wa = edge(b, c, cx, cy), wb = edge(c, a, cx, cy), wc = edge(a, b, cx, cy);
        const bool in = wa >= 0 && wb >= 0 && wc >= 0 && (wa != 0 || owns(b, c)) &&
                        (wb != 0 || owns(c, a)) && (wc != 0 || owns(a, b));
        inside += in;
        wrong += (f.px[std::size_t(y) * kW + x] != kBackground) != in;
      }
    EXPECT_EQ(wrong, 0) << "triangle " << n << " (" << inside << " pixels inside)";
  }
}

// Shaded four columns at a time or one by one, a ribbon of blended,
// coloured triangles gives the same bytes: corners of every alpha and hue,
// slivers, and corners far off the frame.
TEST(SoftTarget, TrianglesAreTheSameOnEveryPath) {
  std::uint32_t seed = 99;
  auto rnd = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
  };
  auto byte = [&] { return std::uint8_t(rnd(0, 256)); };
  struct Tri {
    Vec2 p[3];
    SDL_Color c[3];
  };
  std::vector<Tri> tris;
  for (int n = 0; n < 200; ++n) {
    Tri t;
    const float far = n % 20 == 0 ? 4000.0f : 60.0f;
    for (int k = 0; k < 3; ++k) {
      t.p[k] = {rnd(-far, kW + far), rnd(-far, kH + far)};
      t.c[k] = {byte(), byte(), byte(), n % 4 == 0 ? std::uint8_t(255) : byte()};
    }
    tris.push_back(t);
  }
  const BlendPath was = blendPath();
  std::vector<std::uint32_t> first;
  for (const BlendPath path : {BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2}) {
    setBlendPath(path);
    if (blendPath() != path) continue;  // this CPU lacks it
    SCOPED_TRACE(int(path));
    Frame f;
    SoftTarget t = f.target();
    for (const Tri& tri : tris) t.fillTriangle(tri.p, tri.c);
    if (first.empty()) {
      first = f.px;
      EXPECT_GT(differing(first, std::vector<std::uint32_t>(first.size(), kBackground), 0), 5000);
    } else {
      EXPECT_EQ(differing(f.px, first, 0), 0);
    }
  }
  setBlendPath(was);
}

TEST(SoftFrame, ThreadCountDoesNotChangeTheFrame) {
  const Raster r = sprite();
  std::vector<std::uint32_t> first;
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    SoftFrame frame(threads);
    EXPECT_EQ(frame.threads(), threads);
    std::vector<std::uint32_t> px(std::size_t(kW) * 300);
    SoftTarget target(px.data(), kW, 300, kW * 4);
    for (int pass = 0; pass < 2; ++pass) {  // a second frame reuses the workers
      frame.clear(10, 20, 30);
      for (int i = 0; i < 60; ++i) {
        const float a = i * 0.37f;
        const Vec2 du{std::cos(a) * 1.2f, std::sin(a) * 1.2f}, dv{-du.y, du.x};
        frame.draw(r, {{float(i * 7 % 90), float(i * 13 % 290)}, du, dv},
                   {255, std::uint8_t(100 + i), 255, std::uint8_t(120 + i * 2)});
      }
      const Vec2 tri[3] = {{0, 0}, {90, 150}, {10, 299}};
      const SDL_Color col[3] = {{255, 0, 0, 90}, {0, 255, 0, 200}, {0, 0, 255, 40}};
      frame.fillTriangle(tri, col);
      frame.run(target);
      EXPECT_EQ(frame.size(), 0u);
    }
    if (first.empty()) {
      first = px;
    } else {
      EXPECT_EQ(px, first);
    }
  }
}

// Bands skip the draws that can't reach their rows; none may be skipped that
// would have drawn a pixel. Sprites straddle the 32-row band edges at
// fractional heights, one to one (rounded onto the grid), scaled, turned and
// mirrored, with triangles and a copy among them.
TEST(SoftFrame, BandsDrawWhatOneTargetDraws) {
  const Raster r = sprite();
  constexpr int kTall = 200;
  std::vector<std::uint32_t> direct(std::size_t(kW) * kTall, kBackground), banded = direct;
  SoftTarget whole(direct.data(), kW, kTall, kW * 4);
  SoftFrame frame(2);
  int n = 0;
  for (const float edge : {32.0f, 64.0f, 96.0f, 128.0f, 160.0f})
    for (const float off : {-16.5f, -16.49f, -15.5f, -0.5f, -0.49f, 0.0f, 0.49f, 0.5f}) {
      const float y = edge + off, x = float(n * 13 % 80);
      const RasterPlacement at[] = {{{x, y}, {1, 0}, {0, 1}},
                                    {{x, y}, {1.00005f, 0}, {0, 0.99995f}},
                                    {{x, y}, {0.5f, 0}, {0, 0.5f}},
                                    {{x + 20, y}, {-1, 0}, {0, 1}},
                                    {{x, y}, {0.8f, 0.6f}, {-0.6f, 0.8f}}};
      const RasterPlacement& p = at[n++ % 5];
      whole.draw(r, p);
      frame.draw(r, p);
    }
  const Vec2 tri[3] = {{5, 31.6f}, {90, 31.9f}, {40, 64.4f}};
  const SDL_Color col[3] = {{255, 0, 0, 200}, {0, 255, 0, 200}, {0, 0, 255, 200}};
  whole.fillTriangle(tri, col);
  frame.fillTriangle(tri, col);
  whole.copyOpaque(r, 30, 95, 24, 2);
  frame.copyOpaque(r, 30, 95, 24, 2);
  SoftTarget target(banded.data(), kW, kTall, kW * 4);
  frame.run(target);
  EXPECT_EQ(banded, direct);
  EXPECT_GT(differing(direct, std::vector<std::uint32_t>(direct.size(), kBackground), 0), 3000);
}

}  // namespace
}  // namespace fl::test
