/*
 * Draws shapes, sprites and text into an ARGB surface in memory, which can then be saved as a PNG.
 * The constructor sets up the surface, the rasteriser that draws on it, the art and the font, and
 * keeps a failure as text for ok() and error(). Boxes and lines end up as pairs of triangles,
 * while sprites and text are rasters placed by their centre. Without a surface the drawing calls
 * do nothing; after a font failure alone, shapes still draw though ok() is false.
 */
#include "tools/Sketch.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>

#include "engine/sdl/FontFile.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SoftRaster.h"
#include "engine/sdl/SvgArt.h"

#ifndef FROSTLINE_FONT_FILE
#define FROSTLINE_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace fl {

struct Sketch::Impl {
  SDL_Surface* surface = nullptr;
  std::unique_ptr<SoftTarget> target;
  std::unique_ptr<SvgArt> art;
  FontFile fontFile;  // outlives fonts, which read from its bytes
  // Keyed by pixel size and outline, since an outline is set on the font handle itself and would
  // show in every later render. A failed open is kept as null and not tried again.
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  std::string error;

  TTF_Font* font(int px, int outline) {
    auto it = fonts.find({px, outline});
    if (it != fonts.end()) return it->second;
    TTF_Font* f = fontFile.open(px);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    fonts[{px, outline}] = f;
    return f;
  }

  // Two triangles; the soft target blends straight alpha.
  void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SketchColor k) {
    const SDL_Color col{k.r, k.g, k.b, k.a};
    const SDL_Color cs[3] = {col, col, col};
    // The corners must come in order round the shape, as the split runs along the a-c diagonal.
    const Vec2 t1[3] = {a, b, c};
    const Vec2 t2[3] = {a, c, d};
    target->fillTriangle(t1, cs);
    target->fillTriangle(t2, cs);
  }
};

Sketch::Sketch(int width, int height, const std::string& artDir) : impl_(std::make_unique<Impl>()) {
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl_->surface) {
    impl_->error = std::string("can't make a canvas: ") + SDL_GetError();
    return;
  }
  impl_->target = std::make_unique<SoftTarget>(impl_->surface);
  impl_->art = std::make_unique<SvgArt>(nullptr, artDir, true);
  // The order matters: SDL_ttf must be running before a font opens, and the file loaded before a
  // size is tried.
  if (!TTF_WasInit() && TTF_Init() != 0)
    impl_->error = std::string("SDL_ttf: ") + TTF_GetError();
  else if (!impl_->fontFile.load(FROSTLINE_FONT_FILE))
    impl_->error = impl_->fontFile.error();
  else if (!impl_->font(16, 0))
    impl_->error = std::string(FROSTLINE_FONT_FILE) + ": " + TTF_GetError();
}

Sketch::~Sketch() {
  // Fonts close here, while the font file's bytes they read from still exist.
  for (auto& [k, f] : impl_->fonts)
    if (f) TTF_CloseFont(f);
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool Sketch::ok() const {
  return impl_->surface && impl_->error.empty();
}
const std::string& Sketch::error() const {
  return impl_->error;
}
int Sketch::width() const {
  return impl_->surface ? impl_->surface->w : 0;
}
int Sketch::height() const {
  return impl_->surface ? impl_->surface->h : 0;
}

void Sketch::clear(SketchColor c) {
  if (impl_->target) impl_->target->clear(c.r, c.g, c.b);
}

void Sketch::fill(float x, float y, float w, float h, SketchColor c) {
  if (!impl_->target || w <= 0 || h <= 0) return;
  impl_->quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c);
}

void Sketch::outline(float x, float y, float w, float h, SketchColor c, float t) {
  // Capped at half the shorter side so opposite bars can't overlap and blend twice: a 10 by 4 box
  // with t = 3 gets 2, leaving side bars of no height, which fill skips.
  t = std::min({t, w / 2, h / 2});
  fill(x, y, w, t, c);
  fill(x, y + h - t, w, t, c);
  fill(x, y + t, t, h - 2 * t, c);
  fill(x + w - t, y + t, t, h - 2 * t, c);
}

void Sketch::line(Vec2 a, Vec2 b, SketchColor c, float width) {
  if (!impl_->target) return;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 2 it is (0, 1),
  // so the quad spans y -1 to 1.
  const Vec2 n{-dy / len * width / 2, dx / len * width / 2};
  impl_->quad({a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y},
              {a.x - n.x, a.y - n.y}, c);
}

bool Sketch::sprite(const std::string& name, float cx, float cy, float w, float h, bool mirrored) {
  if (!impl_->target || w < 1 || h < 1) return false;
  const SvgArt::Texture* t = impl_->art->get(name, w, mirrored);
  if (!t || t->raster.empty()) return false;
  impl_->target->draw(t->raster, RasterPlacement::rect(cx - w / 2, cy - h / 2, w, h, t->raster));
  return true;
}

Vec2 Sketch::spriteSize(const std::string& name) {
  return impl_->art ? impl_->art->size(name) : Vec2{};
}

void Sketch::text(const std::string& s, float cx, float cy, int px, SketchColor fill,
                  SketchColor outlineColor) {
  if (!impl_->target || s.empty()) return;
  // Whole pixels, at least one: size 24 gives 3, size 7 gives 1.
  const int ring = std::max(1, px / 8);
  auto draw = [&](TTF_Font* f, SketchColor c) {
    if (!f) return;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!surf) return;
    const Raster r = Raster::fromSurface(surf);
    impl_->target->draw(
        r, RasterPlacement::rect(std::round(cx - surf->w / 2.0f), std::round(cy - surf->h / 2.0f),
                                 float(surf->w), float(surf->h), r));
    SDL_FreeSurface(surf);
  };
  // The outline goes down first and the fill over it; both are centred on the same point, so the
  // wider outline shows all round.
  draw(impl_->font(px, ring), outlineColor);
  draw(impl_->font(px, 0), fill);
}

bool Sketch::savePng(const std::string& path, std::string* why) const {
  return savePngFile(impl_->surface, path, why);
}

}  // namespace fl
