#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace fl {

namespace {
SDL_Color toSdl(Color c) {
  auto ch = [](float v) { return Uint8(std::lround(clamp01(v) * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Past this many bytes a label is drawn cut short: the glyph surface of a
// text without end would run the renderer out of memory.
constexpr std::size_t kMaxDrawnBytes = 4096;

// `text` cut to at most kMaxDrawnBytes, not inside a UTF-8 sequence.
std::string drawable(const std::string& text) {
  if (text.size() <= kMaxDrawnBytes) return text;
  std::size_t n = kMaxDrawnBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile, bool cpuRasters)
    : renderer_(renderer), cpu_(cpuRasters) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
    return;
  }
  if (!fontFile_.load(fontFile)) {
    error_ = fontFile_.error();
    return;
  }
  if (font(32, 0))
    ok_ = true;
  else
    error_ = fontFile + ": " + TTF_GetError();
}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.tex.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  // TTF_Quit is left to process exit: other caches may share the library.
}

TTF_Font* TextCache::font(int pixelSize, int outline) {
  const auto key = std::make_pair(pixelSize, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontFile_.open(pixelSize);
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  if (f) fonts_[key] = f;
  return f;
}

SDL_Surface* TextCache::render(const Text& t, float scale, float boxW) {
  const int px = std::max(1, int(std::lround(t.fontSize() * scale)));
  const std::string text = drawable(t.text());
  // Wrapped at the box, or only at the text's own line breaks.
  const Uint32 wrapAt = t.wrap() && boxW >= 1 ? Uint32(boxW) : 0;
  TTF_Font* fill = font(px, 0);
  if (!fill) return nullptr;
  const int wrapAlign = t.align() == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                        : t.align() == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(fill, wrapAlign);
  Color solid = t.color();
  solid.a = 1;  // the label's alpha is applied to the whole texture, outline included
  const int outline = int(std::lround(t.outlineWidth() * scale));
  const bool ringed = outline > 0 && t.outlineColor().a > 0;
  // An outlined line measures one outline wider at each end: the body wraps
  // that much narrower, so body and ring break at the same words and the
  // whole still fits the box.
  const Uint32 bodyWrapAt =
      ringed && wrapAt > Uint32(2 * outline) ? wrapAt - Uint32(2 * outline) : wrapAt;
  SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), toSdl(solid), bodyWrapAt);
  if (!body) return nullptr;
  if (!ringed) return body;
  TTF_Font* ring = font(px, outline);
  if (!ring) return body;
  TTF_SetFontWrappedAlign(ring, wrapAlign);
  SDL_Surface* under =
      TTF_RenderUTF8_Blended_Wrapped(ring, text.c_str(), toSdl(t.outlineColor()), wrapAt);
  if (!under) return body;
  SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
  SDL_Rect at{outline, outline, body->w, body->h};
  SDL_BlitSurface(body, nullptr, under, &at);
  SDL_FreeSurface(body);
  return under;
}

const TextCache::Texture* TextCache::get(const Text& t, ObjectId owner, float scale, float boxW,
                                         float boxH) {
  if (t.text().empty()) return nullptr;
  Entry& e = entries_[&t];
  e.lastUsed = frame_;
  if ((e.tex.texture || !e.tex.raster.empty()) && e.owner == owner && e.revision == t.revision() &&
      e.scale == scale && e.boxW == boxW && e.boxH == boxH)
    return &e.tex;
  SDL_DestroyTexture(e.tex.texture);
  e.tex = {};
  e.owner = owner;
  e.revision = t.revision();
  e.scale = scale;
  e.boxW = boxW;
  e.boxH = boxH;
  SDL_Surface* s = render(t, scale, boxW);
  // Glyphs don't shrink quite in proportion at small sizes (hinting), so a
  // second or third try may be needed; each asks a little more than the last.
  float size = scale;
  for (int attempt = 0; s && attempt < 4; ++attempt) {
    float k = 1;
    if (boxW > 0 && s->w > boxW) k = std::min(k, boxW / float(s->w));
    if (boxH > 0 && s->h > boxH) k = std::min(k, boxH / float(s->h));
    if (k >= 1) break;
    SDL_FreeSurface(s);
    size *= k * (attempt == 0 ? 1.0f : 0.97f);
    s = render(t, size, boxW);
  }
  if (!s) return nullptr;
  ++builds_;
  e.tex.width = s->w;
  e.tex.height = s->h;
  if (cpu_) {
    e.tex.raster = Raster::fromSurface(s);
    SDL_FreeSurface(s);
    return e.tex.raster.empty() ? nullptr : &e.tex;
  }
  e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!e.tex.texture) return nullptr;
  SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  return &e.tex;
}

void TextCache::endFrame(int framesToKeep) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<unsigned long long>(framesToKeep)) {
      SDL_DestroyTexture(it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fl
