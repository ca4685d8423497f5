#pragma once
// SVG art as textures. Each sprite is rasterised by SDL2_image at the pixel
// size it is drawn at (rounded up to a size bucket, so a slowly zooming
// camera doesn't rasterise every frame) and cached per (sprite, bucket); the
// art stays sharp at any pixel density without shipping bitmaps.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdl/SoftRaster.h"

namespace fl {

/// The document size of an SVG: its viewBox, or its width and height. False
/// when the text has neither (or isn't an <svg> document).
bool parseSvgSize(const std::string& svgText, Vec2& size);

/// Checks that every named sprite under artDir (name + ".svg") exists, has a
/// size and rasterises. On failure `error` names the file and the problem.
bool checkArt(const std::string& artDir, const std::vector<std::string>& names, std::string* error);

class SvgArt {
 public:
  /// A GPU texture, or (for CPU drawing) a premultiplied raster; never both.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Raster raster;
  };

  /// `cpuRasters`: keep rasters for SoftTarget instead of renderer textures
  /// (and size them exactly, as the software renderer's copies want).
  SvgArt(SDL_Renderer* renderer, std::string artDir, bool cpuRasters = false);
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;

  /// Document size in SVG units; {0, 0} when the sprite can't be read.
  Vec2 size(const std::string& name);
  /// The sprite rasterised for drawing `pixelWidth` wide (aspect kept),
  /// mirrored left to right when asked; null when it can't be read (reported
  /// once on stderr; start-up checks catch it). With the software renderer
  /// the texture is exactly that wide (up to kMaxExactSizes widths per
  /// sprite, then buckets); otherwise at least that wide.
  const Texture* get(const std::string& name, float pixelWidth, bool mirrored = false);
  static constexpr int kMaxExactSizes = 48;
  /// A texture made by the caller under a name of its own (generated art).
  void put(const std::string& name, SDL_Surface* surface);
  /// Rasterisations so far.
  std::uint64_t made() const { return made_; }

 private:
  struct Entry {
    std::string text;  // the SVG source, kept for re-rasterising
    Vec2 size;
    bool broken = false;
    int exactCount = 0;
    std::map<int, Texture> buckets;  // by key(width, mirrored)
  };
  Entry& entry(const std::string& name);
  Texture make(SDL_Surface* s) const;
  static int key(int width, bool mirrored) { return mirrored ? -width - 1 : width; }

  SDL_Renderer* renderer_;
  std::string dir_;
  bool exactSizes_ = false;
  bool cpu_ = false;
  std::uint64_t made_ = 0;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace fl
