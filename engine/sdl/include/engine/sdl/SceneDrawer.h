#pragma once
// Draws one frame of an engine onto an SDL renderer, in this order: the
// camera's clear colour and tiled background, world sprites and trails by
// (sorting layer, order; a trail under a sprite it ties with; creation),
// particle effects, then the UI canvases in hierarchy order, each element
// scaled by the scales above it. The same code draws the window and headless
// screenshots: through the SDL renderer, or, given the software renderer's surface, with
// our own CPU blitter straight into it (several times faster than SDL's).
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/sdl/SoftRaster.h"
#include "engine/sdl/SvgArt.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/UiSystem.h"

namespace fl {

class Button;

class Engine;
class SceneObject;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class Picture;

class SceneDrawer {
 public:
  /// `artDir` is content/art/; `fontFile` the label font. With a `target`
  /// (an ARGB8888 surface, normally the one `renderer` draws on) frames are
  /// drawn into it on the CPU and `renderer` is left unused.
  /// `threads` is SoftFrame's worker count for the CPU path.
  SceneDrawer(SDL_Renderer* renderer, std::string artDir, std::string fontFile,
              SDL_Surface* target = nullptr, int threads = 0);

  /// False when the font couldn't be opened (error() says why).
  bool ok() const { return text_.ok(); }
  const std::string& error() const { return text_.error(); }

  /// CPU drawing: draws into this surface from the next frame on (the same
  /// format; a window's frame made again at a new size). Art and labels stay.
  void retarget(SDL_Surface* target) { target_ = target; }
  /// Draws the frame at the renderer's output size. Doesn't present.
  void draw(Engine& e);
  /// Rasterises, now, the art the scene's sprites (shown or not yet) and
  /// this frame would ask for, so the frames after a load don't.
  void warm(Engine& e);
  /// Sizes of art missing in a frame are made on a worker meanwhile (see
  /// SvgArt::setBackground).
  void setArtOnWorker(bool on) { art_.setBackground(on); }
  /// The view the last frame was drawn with.
  const CameraView& view() const { return view_; }
  TextCache& text() { return text_; }
  SvgArt& art() { return art_; }

 private:
  void fitView(Engine& e);
  void drawBackground(const Camera* cam);
  void drawSides(const Camera& cam);
  float tileOutward(const SpriteRef& art, int side, float from, bool once);
  void drawSprite(const SpriteRenderer& r);
  void drawParticles(const ParticleSystem& ps);
  void drawTrail(const TrailRenderer& t, double now);
  void drawUi(Engine& e, const SceneObject& o, const UiPlacement& parent, bool isCanvas);
  void bleedAcrossFrame(Engine& e, const UiPlacement& here, SDL_FRect& dst) const;
  // The ring around the button the keys would press, `box` its rect in
  // pixels and `k` pixels per canvas unit at its scale.
  void drawFocusRing(const SDL_FRect& box, float k);
  // The art name a Picture's file is kept under, read (again) when the
  // picture changed; empty when it can't be read.
  const std::string* pictureArt(const SceneObject& o, const Picture& p, int pixelWidth,
                                int pixelHeight);
  void flushGeometry(SDL_Texture* texture);
  // Draws the texture's raster (CPU) or texture (renderer) onto a rectangle.
  void copy(const SvgArt::Texture& tex, const SDL_FRect& dst, SDL_Color c);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  int threads_;
  std::optional<SoftFrame> soft_;
  SvgArt art_;
  TextCache text_;
  CameraView view_;
  int width_ = 1, height_ = 1;
  // Reused every frame so a steady frame doesn't allocate.
  // Sprites and trails share one sorted list: a ribbon lies between the
  // sprites around it, not over all of them.
  struct Layered {
    const SpriteRenderer* sprite;  // one of the two is set
    const TrailRenderer* trail;
    int layer, order;
    std::uint64_t tie;
  };
  std::vector<Layered> layered_;
  std::vector<const ParticleSystem*> effects_;
  std::vector<const SceneObject*> canvases_;
  const Button* focus_ = nullptr;  // this frame's focused button, if a panel is up
  struct PictureArt {
    unsigned revision = 0;
    std::string name;  // empty: the file couldn't be read
  };
  std::unordered_map<ObjectId, PictureArt> pictures_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace fl
