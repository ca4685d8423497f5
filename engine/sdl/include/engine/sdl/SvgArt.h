#pragma once
// SVG art as textures. Each sprite is rasterised by SDL2_image at the pixel
// size it is drawn at (rounded up to a size bucket, so a slowly zooming
// camera doesn't rasterise every frame) and cached per (sprite, bucket); the
// art stays sharp at any pixel density without shipping bitmaps.
//
// A rasterisation takes milliseconds, a whole frame's budget on a phone, so
// the window makes new sizes on a worker thread and draws the nearest size
// it has until then; the cache is held to a byte budget, the sizes used
// longest ago going first, between frames.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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
    std::uint64_t lastUsed = 0;  // the frame that last drew it
    std::size_t bytes() const;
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
  /// once on stderr; start-up checks catch it), or, with setBackground on,
  /// until the worker has made a first size. With the software renderer
  /// the texture is exactly that wide (up to kMaxExactSizes widths per
  /// sprite, then buckets); otherwise at least that wide.
  const Texture* get(const std::string& name, float pixelWidth, bool mirrored = false);
  static constexpr int kMaxExactSizes = 48;
  /// A texture made by the caller under a name of its own (generated art).
  /// It is never evicted.
  void put(const std::string& name, SDL_Surface* surface);
  /// Rasterisations a draw waited for (get() made the size), and ones the
  /// worker made, so far.
  std::uint64_t madeInFrames() const { return madeInFrames_; }
  std::uint64_t madeOnWorker() const { return madeOnWorker_; }
  /// Draws that had no size of their sprite yet (drawn late), so far.
  std::uint64_t notReady() const { return notReady_; }

  /// Sizes missing when a frame asks are made on a worker thread, and the
  /// frame draws the nearest size there is (get() is null for a sprite with
  /// no size made yet). Off by default: a headless picture must not depend on
  /// how fast a thread was.
  void setBackground(bool on);
  /// With setBackground on: has the worker make the size a draw this wide
  /// would want, for a sprite about to come into view.
  void prefetch(const std::string& name, float pixelWidth, bool mirrored = false);
  /// Makes now, outside any frame, the size get() would make for this draw.
  void warm(const std::string& name, float pixelWidth, bool mirrored = false);
  /// While on, get() makes what it lacks at once, and not as a frame's
  /// wait: for a frame drawn only to warm the cache.
  void setWarming(bool on) { warming_ = on; }
  /// At a frame's start: takes in the sizes the worker finished.
  void beginFrame();
  /// Once nothing drawn this frame refers to a texture any more: drops the
  /// sizes used longest ago until the cache is within its budget. The
  /// frame's own sizes always stay.
  void endFrame();
  /// Bytes of pixels held (rasters, or textures as the GPU holds them).
  std::size_t bytes() const { return bytes_; }
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  static constexpr std::size_t kDefaultBudget = std::size_t(24) << 20;

 private:
  struct Entry {
    std::string text;  // the SVG source, kept for re-rasterising
    Vec2 size;
    bool broken = false;
    int exactCount = 0;
    std::set<int> exactKeys;         // exact sizes ever chosen, held or evicted since
    std::map<int, Texture> buckets;  // by key(width, mirrored)
  };
  // A size for the worker to make. Raster::fromSurface runs there too.
  struct Job {
    std::string name, text;
    int width, height, key;
    bool mirrored;
    std::uint64_t frame;  // asked for in this frame
  };
  struct Done {
    std::string name;
    int key;
    SDL_Surface* surface = nullptr;  // GPU path; null when dropped or failed
    Raster raster;                   // CPU path
    bool made = false;
  };
  Entry& entry(const std::string& name);
  Texture make(SDL_Surface* s) const;
  Texture& insert(Entry& e, int key, Texture t);
  // The size a draw `pixelWidth` wide asks for; counts a new exact size.
  int widthFor(Entry& e, float pixelWidth, bool mirrored);
  int heightFor(const Entry& e, int width) const;
  const Texture* makeNow(const std::string& name, Entry& e, int w, bool mirrored);
  Texture* nearest(Entry& e, int w, bool mirrored);
  void queue(const std::string& name, const Entry& e, int w, bool mirrored);
  void work();
  static int key(int width, bool mirrored) { return mirrored ? -width - 1 : width; }

  SDL_Renderer* renderer_;
  std::string dir_;
  bool exactSizes_ = false;
  bool cpu_ = false;
  std::uint64_t madeInFrames_ = 0, madeOnWorker_ = 0, notReady_ = 0;
  std::map<std::string, Entry, std::less<>> entries_;
  std::size_t bytes_ = 0, budget_ = kDefaultBudget;
  std::uint64_t frame_ = 1;

  bool background_ = false, warming_ = false;
  std::set<std::pair<std::string, int>> pending_;  // queued or being made
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;          // under mutex_
  std::vector<Done> done_;         // under mutex_
  std::uint64_t workerFrame_ = 0;  // under mutex_: jobs older than a few frames are dropped
  bool quit_ = false;              // under mutex_
};

}  // namespace fl
