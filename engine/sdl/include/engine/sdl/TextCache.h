#pragma once
// Text labels as textures: DejaVu Sans Bold through SDL2_ttf, with an
// outline drawn under the fill. A label's texture is rebuilt only when its
// revision, the screen's scale or the box it must fit changes; textures of
// labels that stop being drawn are dropped after a while.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/ObjectId.h"
#include "engine/sdl/FontFile.h"
#include "engine/sdl/SoftRaster.h"

namespace fl {

class Text;

class TextCache {
 public:
  /// A GPU texture, or (for CPU drawing) a premultiplied raster.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Raster raster;
  };

  /// `cpuRasters`: keep rasters for SoftTarget instead of renderer textures.
  /// The font is read from `fontFile` once, here (see FontFile).
  TextCache(SDL_Renderer* renderer, const std::string& fontFile, bool cpuRasters = false);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// False when the font can't be read or opened (error() names the file and
  /// says why).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  /// The label drawn at `scale` pixels per canvas unit; null for empty text.
  /// With a box (pixels; 0 leaves that side free), a label that would not
  /// fit in it is drawn at the smaller font size that does, so a string
  /// longer than its designer planned never spills over its panel.
  const Texture* get(const Text& t, ObjectId owner, float scale, float boxW = 0, float boxH = 0);
  /// Drops the textures of labels not asked for since the previous call
  /// `framesToKeep` calls ago.
  void endFrame(int framesToKeep = 120);
  /// Textures built so far (tests check that an unchanged label isn't rebuilt).
  unsigned builds() const { return builds_; }

 private:
  struct Entry {
    ObjectId owner;
    unsigned revision = 0;
    float scale = 0;
    float boxW = 0, boxH = 0;
    Texture tex;
    unsigned long long lastUsed = 0;
  };
  TTF_Font* font(int pixelSize, int outline);
  SDL_Surface* render(const Text& t, float scale, float boxW);

  SDL_Renderer* renderer_;
  FontFile fontFile_;  // outlives fonts_, which read from its bytes
  bool cpu_ = false;
  bool ok_ = false;
  std::string error_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<const Text*, Entry> entries_;
  unsigned long long frame_ = 0;
  unsigned builds_ = 0;
};

}  // namespace fl
