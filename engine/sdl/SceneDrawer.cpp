#include "engine/sdl/SceneDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/core/BoundedFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {

constexpr const char* kDot = "<dot>";  // not a valid file name, so never clashes with art

// The largest picture side, as the largest screen the game draws: a PNG
// header may claim any size, and decoding would allocate it all.
constexpr std::uint32_t kMaxPictureSide = 8192;

// A picture file read as the bounded reader reads it and decoded from memory
// only when it is a PNG of a sensible size; null with `why` set otherwise.
SDL_Surface* loadPicture(const std::string& path, std::string& why) {
  std::string bytes;
  if (!readFileWithin(path, file_limits::kPicture, bytes, why)) return nullptr;
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 24 || !std::equal(kPng, kPng + 8, b) ||
      std::string_view(bytes.data() + 12, 4) != "IHDR") {
    why = "not a PNG picture";
    return nullptr;
  }
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    why = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
          std::to_string(kMaxPictureSide) + " a side";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) why = IMG_GetError();
  return s;
}

// A "tap anywhere" control has no edge to ring: a ring round the screen's
// border only reads as a glitch.
bool coversScreen(Engine& e, const UiPlacement& p) {
  const UiRect r = p.onCanvas();
  const Vec2 c = e.ui().canvasSize();
  return r.w >= 0.9f * c.x && r.h >= 0.9f * c.y;
}

SDL_Color toSdl(Color c, float alpha = 1) {
  auto ch = [](float v) { return Uint8(std::lround(clamp01(v) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

// A soft round dot for effects without a sprite: opaque core, smooth rim.
SDL_Surface* makeDot(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const float a = clamp01((1 - d) * 3);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * a * 255));
    }
  return s;
}

// An area-averaged copy of `src` at w x h (no larger than it): a screenshot
// shown as a thumbnail keeps its thin lines and text readable, where nearest
// sampling would drop most of them.
SDL_Surface* shrink(SDL_Surface* src, int w, int h) {
  SDL_Surface* in = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!in) return nullptr;
  w = std::clamp(w, 1, in->w);
  h = std::clamp(h, 1, in->h);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(in);
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    const int y0 = y * in->h / h, y1 = std::max(y0 + 1, (y + 1) * in->h / h);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * in->w / w, x1 = std::max(x0 + 1, (x + 1) * in->w / w);
      Uint64 sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + sy * in->pitch);
        for (int sx = x0; sx < x1; ++sx)
          for (int k = 0; k < 4; ++k) sum[k] += (row[sx] >> (8 * k)) & 0xff;
      }
      const Uint64 n = Uint64(y1 - y0) * Uint64(x1 - x0);
      Uint32 px = 0;
      for (int k = 0; k < 4; ++k) px |= Uint32((sum[k] + n / 2) / n) << (8 * k);
      dst[x] = px;
    }
  }
  SDL_FreeSurface(in);
  return out;
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string artDir, std::string fontFile,
                         SDL_Surface* target, int threads)
    : renderer_(renderer),
      target_(target),
      threads_(threads),
      art_(renderer, std::move(artDir), target != nullptr),
      text_(renderer, fontFile, target != nullptr) {
  if (SDL_Surface* dot = makeDot(64)) {
    art_.put(kDot, dot);
    SDL_FreeSurface(dot);
  }
}

void SceneDrawer::fitView(Engine& e) {
  if (target_) {
    if (!soft_) soft_.emplace(threads_);
    width_ = target_->w;
    height_ = target_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  }
  if (const Camera* cam = Camera::main(e)) {
    view_ = cam->view(width_, height_);
  } else {
    Camera fallback;  // no camera in the scene: a default view at the origin
    view_.width = width_;
    view_.height = height_;
    view_.center = {};
    view_.pixelsPerUnit = height_ / (2 * fallback.orthographicSize);
  }
}

void SceneDrawer::warm(Engine& e) {
  fitView(e);
  // Every sprite at the size its object has now: pooled objects wait
  // switched off, and each is drawn at that size when it comes on.
  e.forEachObject([&](SceneObject& o) {
    for (const auto& c : o.components()) {
      const auto* r = dynamic_cast<const SpriteRenderer*>(c.get());
      if (!r || r->sprite.empty()) continue;
      const Vec2 doc = art_.size(r->sprite.name);
      if (doc.x <= 0 || doc.y <= 0) continue;
      // As drawSprite() measures it, so that the size made is the size drawn.
      const float hx = doc.x * 0.5f / SpriteRenderer::kPixelsPerUnit;
      const float hy = doc.y * 0.5f / SpriteRenderer::kPixelsPerUnit;
      const Affine m = r->object().localToWorld();
      const Vec2 p0 = view_.toPixel(m.apply({-hx, hy, 0}).xy());
      const Vec2 p1 = view_.toPixel(m.apply({hx, hy, 0}).xy());
      const Vec2 p3 = view_.toPixel(m.apply({-hx, -hy, 0}).xy());
      const auto& l = m.linear.m;
      if (l[0][1] == 0 && l[1][0] == 0 && l[1][1] > 0 && !r->flipY) {
        art_.warm(r->sprite.name, std::fabs(p1.x - p0.x), (l[0][0] < 0) != r->flipX);
      } else {
        const float w = std::hypot(p1.x - p0.x, p1.y - p0.y);
        const float h = std::hypot(p3.x - p0.x, p3.y - p0.y);
        art_.warm(r->sprite.name, std::max(w, h * doc.x / doc.y));
      }
    }
  });
  // And everything else the frame shows: the slope, its sides, the UI.
  art_.setWarming(true);
  draw(e);
  art_.setWarming(false);
}

void SceneDrawer::draw(Engine& e) {
  art_.beginFrame();
  fitView(e);
  const Camera* cam = Camera::main(e);

  layered_.clear();
  effects_.clear();
  canvases_.clear();
  e.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (!s->sprite.empty() && s->color.a > 0)
          layered_.push_back({s, nullptr, s->sortingLayer, s->order, s->creationIndex()});
      } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
        if (p->particleCount() > 0) effects_.push_back(p);
      } else if (auto* t = dynamic_cast<const TrailRenderer*>(c.get())) {
        // Trails have no creation index; the walk's order is stable enough.
        if (t->pointCount() > 0 && t->time > 0)
          layered_.push_back({nullptr, t, t->sortingLayer, t->order, layered_.size()});
      } else if (dynamic_cast<const Canvas*>(c.get())) {
        // A canvas nested in another canvas's tree is drawn by that tree.
        if (!o.parent() || !e.ui().canvasOf(*o.parent())) canvases_.push_back(&o);
      }
    }
  });
  std::sort(layered_.begin(), layered_.end(), [](const Layered& a, const Layered& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    const bool at = a.trail != nullptr, bt = b.trail != nullptr;
    if (at != bt) return at;  // a ribbon goes under the sprite it ties with
    return a.tie < b.tie;
  });
  std::stable_sort(effects_.begin(), effects_.end(),
                   [](const auto* a, const auto* b) { return a->sortingLayer < b->sortingLayer; });

  drawBackground(cam);
  if (cam) drawSides(*cam);
  const double now = e.time().time;
  for (const Layered& l : layered_) {
    if (l.sprite) {
      drawSprite(*l.sprite);
    } else {
      drawTrail(*l.trail, now);
    }
  }
  for (const auto* p : effects_) drawParticles(*p);
  std::stable_sort(
      canvases_.begin(), canvases_.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
      });
  const FocusPanel* panel = e.ui().topPanel();
  focus_ = panel ? panel->focused() : nullptr;
  for (const auto* c : canvases_) drawUi(e, *c, e.ui().rootPlacement(), true);
  if (soft_) {
    // Rasters drawn from must still be alive: run before labels are evicted.
    SoftTarget target(target_);
    soft_->run(target);
  }
  text_.endFrame();
  art_.endFrame();
}

void SceneDrawer::drawBackground(const Camera* cam) {
  const Color clear = cam ? cam->clearColor : Camera{}.clearColor;
  const SDL_Color c = toSdl(clear);
  const SvgArt::Texture* tex = nullptr;
  Vec2 tile;
  if (cam && !cam->background.empty()) {
    const Vec2 doc = art_.size(cam->background.name);
    tile = doc * (1 / SpriteRenderer::kPixelsPerUnit);
    const float tilePx = tile.x * view_.pixelsPerUnit;
    if (doc.x > 0 && tilePx >= 2) tex = art_.get(cam->background.name, std::round(tilePx));
  }
  if (soft_) {
    // Opaque tiles cover every pixel: clearing first would only be painted over.
    if (!tex || !tex->raster.opaque) soft_->clear(c.r, c.g, c.b);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
  }
  if (!tex) return;
  // The tile is opaque: copying without blending is several times faster in
  // the software renderer, and the background covers the whole screen.
  if (!soft_) {
    SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
  }
  const Vec2 lo = view_.worldMin(), size = view_.worldSize();
  const int i0 = int(std::floor(lo.x / tile.x)), i1 = int(std::floor((lo.x + size.x) / tile.x));
  const int j0 = int(std::floor(lo.y / tile.y)), j1 = int(std::floor((lo.y + size.y) / tile.y));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      // Edges are rounded from shared world lines so neighbouring tiles meet
      // without a gap or an overlap.
      const Vec2 a = view_.toPixel({i * tile.x, (j + 1) * tile.y});
      const Vec2 b = view_.toPixel({(i + 1) * tile.x, j * tile.y});
      const SDL_Rect dst{int(std::lround(a.x)), int(std::lround(a.y)),
                         int(std::lround(b.x)) - int(std::lround(a.x)),
                         int(std::lround(b.y)) - int(std::lround(a.y))};
      if (!soft_) {
        SDL_RenderCopy(renderer_, tex->texture, nullptr, &dst);
      } else if (tex->raster.opaque) {
        soft_->copyOpaque(tex->raster, dst.x, dst.y, dst.w, dst.h);
      } else {  // art with holes still has to blend over the clear colour
        soft_->draw(tex->raster, RasterPlacement::rect(dst.x, dst.y, dst.w, dst.h, tex->raster));
      }
    }
  if (!soft_) SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
}

void SceneDrawer::drawSides(const Camera& cam) {
  if (cam.sidesFrom <= 0) return;
  for (const int side : {-1, 1}) {
    const float width = tileOutward(cam.sides, side, cam.sidesFrom, true);
    tileOutward(cam.beyond, side, cam.sidesFrom + width, false);
  }
}

// Tiles `art` in columns from world x = side * from outward (one column when
// `once`), rows on the world's own grid so they scroll with the slope; the
// left side's art is mirrored, so its inner edge faces the middle too.
// Returns the width of a column in world units (0 without art).
float SceneDrawer::tileOutward(const SpriteRef& art, int side, float from, bool once) {
  if (art.empty()) return 0;
  const Vec2 doc = art_.size(art.name);
  if (doc.x <= 0 || doc.y <= 0) return 0;
  const Vec2 tile = doc * (1 / SpriteRenderer::kPixelsPerUnit);
  const float tilePx = tile.x * view_.pixelsPerUnit;
  if (tilePx < 2) return tile.x;
  const SvgArt::Texture* tex = art_.get(art.name, std::round(tilePx), side < 0);
  if (!tex) return tile.x;
  const Vec2 lo = view_.worldMin(), size = view_.worldSize();
  const float reach = std::max(std::fabs(lo.x), std::fabs(lo.x + size.x));
  const int j0 = int(std::floor(lo.y / tile.y)), j1 = int(std::floor((lo.y + size.y) / tile.y));
  for (int k = 0; from + k * tile.x < reach && (!once || k == 0); ++k) {
    const float inner = side * (from + k * tile.x), outer = side * (from + (k + 1) * tile.x);
    const float x0 = std::min(inner, outer), x1 = std::max(inner, outer);
    if (x1 < lo.x || x0 > lo.x + size.x) continue;
    // Top down and outward, each reaching a pixel into the next: a raster's
    // last row or column is only partly covered when the art's size isn't
    // whole pixels, and the next tile paints over it instead of the
    // background showing through.
    for (int j = j1; j >= j0; --j) {
      // Rounded from shared world lines, as the background's tiles are.
      const Vec2 a = view_.toPixel({x0, (j + 1) * tile.y});
      const Vec2 b = view_.toPixel({x1, j * tile.y});
      const float ax = std::round(a.x) - (side < 0 ? 1 : 0), ay = std::round(a.y);
      copy(*tex, {ax, ay, std::round(b.x) - ax + (side > 0 ? 1 : 0), std::round(b.y) - ay + 1},
           {255, 255, 255, 255});
    }
  }
  return tile.x;
}

void SceneDrawer::drawSprite(const SpriteRenderer& r) {
  const Vec2 doc = art_.size(r.sprite.name);
  if (doc.x <= 0) return;
  const float hx = doc.x * 0.5f / SpriteRenderer::kPixelsPerUnit;
  const float hy = doc.y * 0.5f / SpriteRenderer::kPixelsPerUnit;
  const Affine m = r.object().localToWorld();
  const Vec3 local[4] = {{-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}};
  Vec2 px[4];
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    px[i] = view_.toPixel(m.apply(local[i]).xy());
    minX = std::min(minX, px[i].x);
    maxX = std::max(maxX, px[i].x);
    minY = std::min(minY, px[i].y);
    maxY = std::max(maxY, px[i].y);
  }
  const bool offScreen = maxX < 0 || maxY < 0 || minX > width_ || minY > height_;
  // Half a screen out, a sprite is about to come into view: its art is
  // made ahead, off the frame's time, where art is made on a worker.
  if (offScreen && (maxX < -width_ / 2 || maxY < -height_ / 2 || minX > width_ * 3 / 2 ||
                    minY > height_ * 3 / 2))
    return;
  const float w = std::hypot(px[1].x - px[0].x, px[1].y - px[0].y);
  const float h = std::hypot(px[3].x - px[0].x, px[3].y - px[0].y);
  if (w < 0.5f && h < 0.5f) return;
  const SDL_Color c = toSdl(r.color);
  const auto& l = m.linear.m;
  // Unrotated and not flipped upside down, mirrored or not: a plain copy of
  // a (mirrored) raster, the cheapest draw there is.
  const bool axisAligned = l[0][1] == 0 && l[1][0] == 0 && l[1][1] > 0 && !r.flipY;
  if (offScreen) {
    if (axisAligned)
      art_.prefetch(r.sprite.name, std::fabs(px[1].x - px[0].x), (l[0][0] < 0) != r.flipX);
    else
      art_.prefetch(r.sprite.name, std::max(w, h * doc.x / doc.y));
    return;
  }
  if (axisAligned) {
    const bool mirrored = (l[0][0] < 0) != r.flipX;
    const SvgArt::Texture* tex = art_.get(r.sprite.name, std::fabs(px[1].x - px[0].x), mirrored);
    if (!tex) return;
    const float x0 = std::min(px[0].x, px[1].x);
    SDL_FRect dst{x0, px[0].y, std::fabs(px[1].x - px[0].x), px[2].y - px[0].y};
    // A raster made for this size is copied onto whole pixels, unscaled.
    if (tex->width == int(std::lround(dst.w)) && std::fabs(dst.h - tex->height) < 1.5f)
      dst = {std::round(dst.x), std::round(dst.y), float(tex->width), float(tex->height)};
    copy(*tex, dst, c);
    return;
  }
  const SvgArt::Texture* tex = art_.get(r.sprite.name, std::max(w, h * doc.x / doc.y));
  if (!tex) return;
  const float u0 = r.flipX ? 1.0f : 0.0f, u1 = 1 - u0;
  const float v0 = r.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
  if (soft_) {
    // The corners give the map from texture space: corner 0 is (u0, v0),
    // corner 1 is (u1, v0), corner 3 is (u0, v1), each u and v being 0 or 1.
    const Raster& ras = tex->raster;
    const Vec2 alongU = (px[1] - px[0]) * (1 / (u1 - u0));
    const Vec2 alongV = (px[3] - px[0]) * (1 / (v1 - v0));
    const Vec2 origin = px[0] - alongU * u0 - alongV * v0;
    soft_->draw(ras,
                {origin, alongU * (1.0f / float(ras.width)), alongV * (1.0f / float(ras.height))},
                {c.r, c.g, c.b, c.a});
    return;
  }
  // Rotated, mirrored or flipped: two textured triangles carry the exact
  // transform, which a rotate-and-flip copy can't do for a 3D rotation.
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < 4; ++i) vertices_.push_back({{px[i].x, px[i].y}, c, uv[i]});
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  flushGeometry(tex->texture);
}

void SceneDrawer::drawParticles(const ParticleSystem& ps) {
  static const std::string dot = kDot;
  const std::string& name = ps.sprite.empty() ? dot : ps.sprite.name;
  const float maxPx = std::max(ps.startSize, ps.endSize) * view_.pixelsPerUnit;
  const SvgArt::Texture* tex = art_.get(name, maxPx);
  if (!tex) return;
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < ps.particleCount(); ++i) {
    const auto& p = ps.particle(i);
    const Vec2 c = view_.toPixel(p.position);
    const float h = ps.sizeOf(p) * view_.pixelsPerUnit * 0.5f;
    if (h <= 0.1f || c.x + h < 0 || c.y + h < 0 || c.x - h > width_ || c.y - h > height_) continue;
    const SDL_Color col = toSdl(p.color, ps.alphaOf(p) / std::max(p.color.a, 1e-6f));
    if (soft_) {
      soft_->draw(tex->raster, RasterPlacement::rect(c.x - h, c.y - h, 2 * h, 2 * h, tex->raster),
                  {col.r, col.g, col.b, col.a});
      continue;
    }
    const int base = int(vertices_.size());
    vertices_.push_back({{c.x - h, c.y - h}, col, {0, 0}});
    vertices_.push_back({{c.x + h, c.y - h}, col, {1, 0}});
    vertices_.push_back({{c.x + h, c.y + h}, col, {1, 1}});
    vertices_.push_back({{c.x - h, c.y + h}, col, {0, 1}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  flushGeometry(tex->texture);
}

void SceneDrawer::drawTrail(const TrailRenderer& t, double now) {
  const int n = t.pointCount() + 1;  // the object itself is the head
  auto pointAt = [&](int i) {
    return i < n - 1 ? t.point(i).position : t.object().position().xy();
  };
  auto lifeLeft = [&](int i) {
    return i < n - 1 ? clamp01(1 - float(now - t.point(i).born) / t.time) : 1.0f;
  };
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < n; ++i) {
    const Vec2 a = pointAt(std::max(0, i - 1)), b = pointAt(std::min(n - 1, i + 1));
    Vec2 d = b - a;
    const float len = std::hypot(d.x, d.y);
    if (len < 1e-6f) {
      d = {1, 0};
    } else {
      d = d * (1 / len);
    }
    const float k = lifeLeft(i);
    const Vec2 side = Vec2{-d.y, d.x} * (t.width * 0.5f * k);
    const Vec2 p = pointAt(i);
    const SDL_Color col = toSdl(t.color, k);
    const Vec2 l = view_.toPixel(p + side), r = view_.toPixel(p - side);
    vertices_.push_back({{l.x, l.y}, col, {0, 0}});
    vertices_.push_back({{r.x, r.y}, col, {0, 0}});
    if (i > 0) {
      const int q = 2 * (i - 1);
      indices_.insert(indices_.end(), {q, q + 1, q + 3, q, q + 3, q + 2});
    }
  }
  flushGeometry(nullptr);
}

// A framed canvas covers a column of the screen; a backdrop that spans the
// canvas's whole width (a dimmer, a bar) spans the whole screen instead, or
// the frame would cut it off at the column's edges.
void SceneDrawer::bleedAcrossFrame(Engine& e, const UiPlacement& here, SDL_FRect& dst) const {
  if (!e.ui().framed()) return;
  const UiRect r = here.onCanvas();
  const float width = e.ui().canvasSize().x;
  if (r.x > 0.5f || r.x + r.w < width - 0.5f) return;
  dst.x = 0;
  dst.w = float(width_);
}

void SceneDrawer::drawUi(Engine& e, const SceneObject& o, const UiPlacement& parent,
                         bool isCanvas) {
  if (!o.activeInHierarchy()) return;
  // Placed on the way down, as UiSystem::placementOf would place them,
  // without walking back up for every element.
  const UiPlacement here = isCanvas ? parent : e.ui().placeChild(parent, o);
  const float scale = e.ui().canvasScale();
  const float left = e.ui().canvasLeft();
  // Everything below is laid out in the element's own frame (canvas units,
  // y up) and mapped through its placement, so the scales above it shrink
  // and move it the way they shrink and move its parent.
  auto toScreen = [&](float x, float y, float w, float h) {  // frame rect -> pixels, y down
    const Vec2 a = here.toCanvas({x, y + h});
    return SDL_FRect{left + a.x * scale, height_ - a.y * scale, w * here.scale.x * scale,
                     h * here.scale.y * scale};
  };
  const UiRect& r = here.rect;
  for (const auto& c : o.components()) {
    if (auto* img = dynamic_cast<const Image*>(c.get())) {
      if (img->sprite.empty() || img->color.a <= 0 || r.w <= 0 || r.h <= 0) continue;
      const Vec2 doc = art_.size(img->sprite.name);
      if (doc.x <= 0) continue;
      float dw = r.w, dh = r.h;
      if (img->preserveAspect) {
        const float k = std::min(r.w / doc.x, r.h / doc.y);
        dw = doc.x * k;
        dh = doc.y * k;
      }
      SDL_FRect dst = toScreen(r.x + (r.w - dw) * 0.5f, r.y + (r.h - dh) * 0.5f, dw, dh);
      if (!img->preserveAspect) bleedAcrossFrame(e, here, dst);
      if (dst.w < 0.5f || dst.h < 0.5f) continue;
      const SvgArt::Texture* tex = art_.get(img->sprite.name, dst.w);
      if (!tex) continue;
      copy(*tex, dst, toSdl(img->color));
    } else if (auto* pic = dynamic_cast<const Picture*>(c.get())) {
      if (pic->file().empty() || pic->color.a <= 0 || r.w <= 0 || r.h <= 0) continue;
      // Read at the element's laid-out size, not at a pop's passing scale.
      const std::string* name =
          pictureArt(o, *pic, int(std::lround(r.w * scale)), int(std::lround(r.h * scale)));
      if (!name) continue;
      const Vec2 doc = art_.size(*name);
      if (doc.x <= 0 || doc.y <= 0) continue;
      const float k = std::min(r.w / doc.x, r.h / doc.y);
      const float dw = doc.x * k, dh = doc.y * k;
      const SDL_FRect dst = toScreen(r.x + (r.w - dw) * 0.5f, r.y + (r.h - dh) * 0.5f, dw, dh);
      if (dst.w < 0.5f || dst.h < 0.5f) continue;
      if (const SvgArt::Texture* tex = art_.get(*name, dst.w)) copy(*tex, dst, toSdl(pic->color));
    } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
      // The label is rasterised at the canvas scale and stretched by the
      // element's: a pop lasts a few frames, and rebuilding the texture at
      // every step of it would cost far more than the stretch.
      // Fitted to the element's rect before its own scale: the box stays put
      // while a panel pops, so the texture isn't rebuilt at every step.
      const TextCache::Texture* tex = text_.get(*t, o.id(), scale, r.w * scale, r.h * scale);
      if (!tex) continue;
      const float tw = tex->width / scale, th = tex->height / scale;  // frame units
      float x = r.x + (r.w - tw) * 0.5f;
      if (t->align() == TextAlign::Left) x = r.x;
      if (t->align() == TextAlign::Right) x = r.x + r.w - tw;
      SDL_FRect dst = toScreen(x, r.y + (r.h - th) * 0.5f, tw, th);
      if (dst.w < 0.5f || dst.h < 0.5f) continue;
      // Unscaled, the texture lands texel for pixel: keep it on whole pixels.
      if (std::fabs(dst.w - float(tex->width)) < 0.01f &&
          std::fabs(dst.h - float(tex->height)) < 0.01f)
        dst = {std::round(dst.x), std::round(dst.y), float(tex->width), float(tex->height)};
      const Uint8 alpha = toSdl(t->color()).a;
      if (soft_) {
        soft_->draw(tex->raster, RasterPlacement::rect(dst.x, dst.y, dst.w, dst.h, tex->raster),
                    {255, 255, 255, alpha});
        continue;
      }
      SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex->texture, alpha);
      SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
    }
  }
  // Over the button's own picture and under its label, so the ring hugs the
  // button and pops with its panel.
  if (focus_ && &focus_->object() == &o && r.w > 0 && r.h > 0 && !coversScreen(e, here))
    drawFocusRing(toScreen(r.x, r.y, r.w, r.h), scale * std::min(here.scale.x, here.scale.y));
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* ch = o.child(i)) drawUi(e, *ch, here, false);
}

void SceneDrawer::drawFocusRing(const SDL_FRect& box, float k) {
  // In canvas units: clear of the button's edge, thick enough to read at a
  // glance from a sofa, round like the buttons' own corners.
  constexpr float kGap = 10, kWidth = 12, kEdge = 4;
  constexpr int kCornerSteps = 8;
  const float radius = std::min(box.w, box.h) * 0.5f;
  // A contour of the box grown by `grow` pixels, corners first-quadrant on.
  auto contour = [&](float grow, SDL_Color col) {
    const float r = std::min(radius, 48 * k) + grow;
    const float cx[4] = {box.x + box.w + grow - r, box.x - grow + r, box.x - grow + r,
                         box.x + box.w + grow - r};
    const float cy[4] = {box.y - grow + r, box.y - grow + r, box.y + box.h + grow - r,
                         box.y + box.h + grow - r};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i <= kCornerSteps; ++i) {
        const float a = float(M_PI) * 0.5f * (float(c) + float(i) / kCornerSteps);
        vertices_.push_back({{cx[c] + r * std::cos(a), cy[c] - r * std::sin(a)}, col, {0, 0}});
      }
  };
  auto band = [&](float inner, float outer, SDL_Color col) {
    vertices_.clear();
    indices_.clear();
    contour(inner, col);
    const int n = int(vertices_.size());
    contour(outer, col);
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      indices_.insert(indices_.end(), {i, j, n + i, j, n + j, n + i});
    }
    flushGeometry(nullptr);
  };
  // A dark edge outside a bright band: it reads on snow and on a dark dim.
  band(kGap * k, (kGap + kWidth + kEdge) * k, {20, 32, 64, 150});
  band(kGap * k, (kGap + kWidth) * k, {255, 214, 64, 255});
}

const std::string* SceneDrawer::pictureArt(const SceneObject& o, const Picture& p, int pixelWidth,
                                           int pixelHeight) {
  PictureArt& a = pictures_[o.id()];
  if (a.revision == p.revision()) return a.name.empty() ? nullptr : &a.name;
  a.revision = p.revision();
  a.name.clear();
  std::string why;
  SDL_Surface* loaded = loadPicture(p.file(), why);
  if (!loaded) {
    std::fprintf(stderr, "picture: %s: %s\n", p.file().c_str(), why.c_str());
    return nullptr;
  }
  // Fitted inside the rect keeping the picture's aspect, as it is drawn.
  const float k = std::min(
      1.0f, std::min(float(pixelWidth) / float(loaded->w), float(pixelHeight) / float(loaded->h)));
  SDL_Surface* small = shrink(loaded, std::max(1, int(std::lround(loaded->w * k))),
                              std::max(1, int(std::lround(loaded->h * k))));
  SDL_FreeSurface(loaded);
  if (!small) return nullptr;
  a.name = "<picture " + std::to_string(o.id().index) + ">";
  art_.put(a.name, small);
  SDL_FreeSurface(small);
  return &a.name;
}

void SceneDrawer::copy(const SvgArt::Texture& tex, const SDL_FRect& dst, SDL_Color c) {
  if (soft_) {
    soft_->draw(tex.raster, RasterPlacement::rect(dst.x, dst.y, dst.w, dst.h, tex.raster),
                {c.r, c.g, c.b, c.a});
    return;
  }
  SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex.texture, c.a);
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

void SceneDrawer::flushGeometry(SDL_Texture* texture) {
  if (indices_.empty()) return;
  if (soft_) {  // only untextured geometry (trails) comes here on the CPU path
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
      const SDL_Vertex& a = vertices_[indices_[i]];
      const SDL_Vertex& b = vertices_[indices_[i + 1]];
      const SDL_Vertex& c = vertices_[indices_[i + 2]];
      const Vec2 p[3] = {
          {a.position.x, a.position.y}, {b.position.x, b.position.y}, {c.position.x, c.position.y}};
      const SDL_Color col[3] = {a.color, b.color, c.color};
      soft_->fillTriangle(p, col);
    }
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

}  // namespace fl
