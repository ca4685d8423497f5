/*
 * Turns SVG text into textures, or into CPU rasters, at the widths sprites are drawn at, and holds
 * them per sprite under a key made of width and mirroring. A request that finds no picture either
 * rasterises on the spot or queues a job for the worker thread. beginFrame() starts a frame and
 * collects what the worker finished, requests stamp the pictures they use with that frame, and
 * endFrame() drops the longest unused while the byte budget is exceeded. The job and result lists,
 * the quit flag and the worker's frame number are shared under one mutex; the entries and the
 * pending set belong to the calling thread.
 */
#include "engine/sdl/SvgArt.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedFile.h"

namespace fl {

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::string why;
  return readFileWithin(path, file_limits::kArt, out, why);
}

// A sprite's picture is rasterised at its drawn width and the height its
// proportions give, so sides and proportions are bounded: a sliver 1e6 times
// taller than wide would ask for gigabytes.
constexpr float kMinSvgSide = 1e-3f;
constexpr float kMaxSvgSide = 1e5f;
constexpr float kMaxSvgAspect = 64;
// Four bytes a pixel make a 4096 x 4096 picture 64 MiB.
constexpr int kMaxRasterSide = 4096;

bool sensibleSize(float w, float h) {
  // Written as a negated "in range" so that NaN, which sscanf and strtof can both yield, is
  // refused too.
  if (!(w >= kMinSvgSide && w <= kMaxSvgSide && h >= kMinSvgSide && h <= kMaxSvgSide)) return false;
  // 640 x 10 just passes at 64; 650 x 10 doesn't.
  return std::max(w, h) / std::min(w, h) <= kMaxSvgAspect;
}

// The value of attribute `name` of the root <svg> element.
bool rootAttribute(const std::string& text, const char* name, std::string& value) {
  const auto open = text.find("<svg");
  if (open == std::string::npos) return false;
  const auto close = text.find('>', open);
  const std::string tag =
      text.substr(open, close == std::string::npos ? std::string::npos : close - open);
  // The leading space keeps "width" from matching inside "stroke-width=".
  const std::string key = std::string(" ") + name + "=";
  auto at = tag.find(key);
  if (at == std::string::npos) {
    const std::string keyNl = std::string("\n") + name + "=";
    at = tag.find(keyNl);
    if (at == std::string::npos) return false;
  }
  // Both keys have the same length, so this skips whichever one matched.
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return false;
  // The value ends at the same kind of quote that opened it, so the other kind may appear inside.
  const auto end = tag.find(tag[at], at + 1);
  if (end == std::string::npos) return false;
  value = tag.substr(at + 1, end - at - 1);
  return true;
}

// Sizes grow by a quarter per bucket: at most 25% of detail is scaled away,
// and a zoom from 1x to 2x costs three rasterisations per sprite.
int bucketFor(float pixels) {
  // Widths run 8, 10, 13, 17, 22, 28 and so on, each the last times 1.25 rounded up: 60 pixels
  // gets the 69 bucket.
  int b = 8;
  while (b < pixels && b < 4096) b = int(std::ceil(b * 1.25f));
  return b;
}

// The stream reads straight from `text`, which must stay alive until it is closed here. The caller
// frees the returned surface; null means failure.
SDL_Surface* rasterise(const std::string& text, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

void mirror(SDL_Surface* s) {
  SDL_LockSurface(s);
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, since it may be larger than width times bytes per pixel.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    // Going halfway swaps each pair once. At width 5, columns 0 and 1 trade with 4 and 3, and
    // column 2 stays.
    for (int x = 0; x < s->w / 2; ++x)
      for (int b = 0; b < bpp; ++b) std::swap(row[x * bpp + b], row[(s->w - 1 - x) * bpp + b]);
  }
  SDL_UnlockSurface(s);
}

}  // namespace

// The viewBox wins over width and height; one that is present but unusable fails the document
// rather than falling back to them. `size` is left alone on failure.
bool parseSvgSize(const std::string& text, Vec2& size) {
  std::string v;
  if (rootAttribute(text, "viewBox", v)) {
    for (char& c : v)
      if (c == ',') c = ' ';
    float x, y, w, h;
    if (std::sscanf(v.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4 && sensibleSize(w, h)) {
      size = {w, h};
      return true;
    }
    return false;
  }
  std::string ws, hs;
  if (rootAttribute(text, "width", ws) && rootAttribute(text, "height", hs)) {
    // strtof stops at a unit, so "64px" gives 64; text without a number gives 0, which
    // sensibleSize() refuses.
    const float w = std::strtof(ws.c_str(), nullptr), h = std::strtof(hs.c_str(), nullptr);
    if (sensibleSize(w, h)) {
      size = {w, h};
      return true;
    }
  }
  return false;
}

// Stops at the first bad file. The 32 x 32 trial needs no renderer and ignores the proportions: it
// just shows that the picture can be rasterised.
bool checkArt(const std::string& artDir, const std::vector<std::string>& names,
              std::string* error) {
  for (const auto& name : names) {
    const std::string path = artDir + "/" + name + ".svg";
    auto fail = [&](const std::string& why) {
      if (error) *error = path + ": " + why;
      return false;
    };
    std::string text;
    if (!readFile(path, text)) return fail("missing or unreadable");
    Vec2 size;
    if (!parseSvgSize(text, size))
      return fail(
          "not an SVG document with a viewBox or a size (each side from 0.001 to 100000, the "
          "longer at most 64 times the shorter)");
    SDL_Surface* s = rasterise(text, 32, 32);
    if (!s) return fail(std::string("does not rasterise: ") + IMG_GetError());
    SDL_FreeSurface(s);
  }
  return true;
}

SvgArt::SvgArt(SDL_Renderer* renderer, std::string artDir, bool cpuRasters)
    : renderer_(renderer), dir_(std::move(artDir)), cpu_(cpuRasters) {
  SDL_RendererInfo info;
  exactSizes_ =
      cpu_ || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
}

// The budget's measure of a picture. It must give the same number when a picture is added and when
// it is removed, or bytes_ drifts.
std::size_t SvgArt::Texture::bytes() const {
  return std::size_t(width) * std::size_t(height) * 4 + raster.first.size() * 4;
}

// Leaves the surface to the caller. A failed texture comes back null, which callers check for. It
// uses the renderer, so the worker doesn't call it.
SvgArt::Texture SvgArt::make(SDL_Surface* s) const {
  Texture t;
  t.width = s->w;
  t.height = s->h;
  if (cpu_) {
    t.raster = Raster::fromSurface(s);
  } else {
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  }
  return t;
}

SvgArt::~SvgArt() {
  if (worker_.joinable()) {
    {
      // Set under the lock, so the worker can't check the flag, miss the wake-up and sleep on. The
      // lock is released before join() because the worker needs it to see the flag.
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  // Surfaces the worker finished but beginFrame() never collected.
  for (Done& d : done_) SDL_FreeSurface(d.surface);
  for (auto& [name, e] : entries_)
    for (auto& [b, t] : e.buckets) SDL_DestroyTexture(t.texture);
}

// Reads the file on the first request. A failure is remembered in the entry, so later requests
// neither reread the file nor print the message again.
SvgArt::Entry& SvgArt::entry(const std::string& name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second;
  Entry& e = entries_[name];
  const std::string path = dir_ + "/" + name + ".svg";
  if (!readFile(path, e.text) || !parseSvgSize(e.text, e.size)) {
    e.broken = true;
    e.size = {};
    std::fprintf(stderr, "art: %s: missing or not an SVG\n", path.c_str());
  }
  return e;
}

Vec2 SvgArt::size(const std::string& name) {
  return entry(name).size;
}

int SvgArt::widthFor(Entry& e, float pixelWidth, bool mirrored) {
  // The software renderer blends an unscaled copy several times faster than
  // a scaled one, so there every drawn width gets its own raster (within a
  // budget per sprite); a GPU scales for free and uses the coarse buckets.
  const int bucket = bucketFor(pixelWidth);
  if (!exactSizes_) return bucket;
  const int exact =
      std::clamp(int(std::lround(std::min(pixelWidth, float(kMaxRasterSide)))), 1, kMaxRasterSide);
  const int k = key(exact, mirrored);
  // A width already held or granted before is free, even if its picture was evicted since.
  if (e.buckets.count(k) || e.exactKeys.count(k)) return exact;
  // Once the sprite's allowance is spent, new widths share the coarse buckets. Nothing here lowers
  // the count again.
  if (e.exactCount >= kMaxExactSizes) return bucket;
  if (exact != bucket) {
    ++e.exactCount;
    e.exactKeys.insert(k);
  }
  return exact;
}

// A 64 x 128 picture at width 100 gets height 200. The division relies on callers turning away
// broken entries first, whose size is zero.
int SvgArt::heightFor(const Entry& e, int w) const {
  return std::clamp(int(std::lround(std::min(w * e.size.y / e.size.x, float(kMaxRasterSide)))), 1,
                    kMaxRasterSide);
}

SvgArt::Texture& SvgArt::insert(Entry& e, int k, Texture t) {
  // Counts as used this frame, so endFrame() won't evict it straight away.
  t.lastUsed = frame_;
  bytes_ += t.bytes();
  Texture& slot = e.buckets[k];
  // A picture already under this key is replaced: its bytes come off and its texture goes. A new
  // slot is empty.
  bytes_ -= slot.bytes();
  SDL_DestroyTexture(slot.texture);
  return slot = std::move(t);
}

const SvgArt::Texture* SvgArt::makeNow(const std::string& name, Entry& e, int w, bool mirrored) {
  SDL_Surface* s = rasterise(e.text, w, heightFor(e, w));
  if (!s) {
    // Art that fails to rasterise isn't tried again; a failed texture below doesn't mark the
    // entry, so the next request retries.
    e.broken = true;
    std::fprintf(stderr, "art: %s/%s.svg: %s\n", dir_.c_str(), name.c_str(), IMG_GetError());
    return nullptr;
  }
  if (mirrored) mirror(s);
  Texture t = make(s);
  SDL_FreeSurface(s);
  if (!t.texture && t.raster.empty()) return nullptr;
  return &insert(e, key(w, mirrored), std::move(t));
}

// The held size closest in width, drawn the same way round.
SvgArt::Texture* SvgArt::nearest(Entry& e, int w, bool mirrored) {
  Texture* best = nullptr;
  for (auto& [k, t] : e.buckets) {
    // Mirrored pictures have negative keys; one facing the other way is no substitute.
    if ((k < 0) != mirrored) continue;
    if (!best || std::abs(t.width - w) < std::abs(best->width - w)) best = &t;
  }
  return best;
}

const SvgArt::Texture* SvgArt::get(const std::string& name, float pixelWidth, bool mirrored) {
  Entry& e = entry(name);
  if (e.broken) return nullptr;
  // The negated test also catches NaN.
  if (!(pixelWidth > 0)) pixelWidth = 1;
  // No text means the picture came from put(): it is returned whatever the width or mirroring
  // asked for.
  if (e.text.empty()) return e.buckets.empty() ? nullptr : &e.buckets.begin()->second;
  const int w = widthFor(e, pixelWidth, mirrored);
  const int k = key(w, mirrored);
  if (auto it = e.buckets.find(k); it != e.buckets.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (background_ && !warming_) {
    // Drawn a frame or two late rather than holding the frame up: the
    // nearest size there is meanwhile, or, for a sprite's first size,
    // nothing (it is mostly just coming into view at an edge).
    queue(name, e, w, mirrored);
    Texture* near = nearest(e, w, mirrored);
    if (near)
      near->lastUsed = frame_;
    else
      ++notReady_;
    return near;
  }
  ++madeInFrames_;
  return makeNow(name, e, w, mirrored);
}

void SvgArt::queue(const std::string& name, const Entry& e, int w, bool mirrored) {
  // A waiting size is asked for again each frame it is drawn; the pending set lets it into the
  // queue once, until beginFrame() clears it.
  if (!pending_.emplace(name, key(w, mirrored)).second) return;
  {
    std::lock_guard lock(mutex_);
    // The job carries its own text and dimensions, so the worker needn't touch the entries.
    jobs_.push_back({name, e.text, w, heightFor(e, w), key(w, mirrored), mirrored, frame_});
  }
  wake_.notify_one();
}

void SvgArt::prefetch(const std::string& name, float pixelWidth, bool mirrored) {
  if (!background_) return;
  Entry& e = entry(name);
  if (e.broken || e.text.empty()) return;
  if (!(pixelWidth > 0)) pixelWidth = 1;
  const int w = widthFor(e, pixelWidth, mirrored);
  if (!e.buckets.count(key(w, mirrored))) queue(name, e, w, mirrored);
}

// Rasterises on the calling thread even with background work on, and isn't counted in
// madeInFrames_.
void SvgArt::warm(const std::string& name, float pixelWidth, bool mirrored) {
  Entry& e = entry(name);
  if (e.broken || e.text.empty()) return;
  if (!(pixelWidth > 0)) pixelWidth = 1;
  const int w = widthFor(e, pixelWidth, mirrored);
  if (!e.buckets.count(key(w, mirrored))) makeNow(name, e, w, mirrored);
}

// Turning it off leaves the thread running, so jobs already queued still finish and are collected;
// the destructor joins it.
void SvgArt::setBackground(bool on) {
  background_ = on;
  if (on && !worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void SvgArt::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
      if (quit_) return;
      // Newest first: a size asked for frames ago (a sprite that has grown
      // past it) is no longer worth making.
      job = std::move(jobs_.back());
      jobs_.pop_back();
      // A job from frame 10 is still made at frame 13 and dropped from 14 on. The drop is reported
      // as a result not made, so that its pending mark is cleared and the size can be queued
      // again.
      if (job.frame + 3 < workerFrame_) {
        Done dropped;
        dropped.name = std::move(job.name);
        dropped.key = job.key;
        done_.push_back(std::move(dropped));
        continue;
      }
    }
    Done d;
    d.name = job.name;
    d.key = job.key;
    // Runs without the lock, so the drawing thread can queue and collect meanwhile.
    if (SDL_Surface* s = rasterise(job.text, job.width, job.height)) {
      if (job.mirrored) mirror(s);
      d.made = true;
      // A CPU raster needs no renderer and is completed here; otherwise the surface is handed over
      // for beginFrame() to make the texture.
      if (cpu_) {
        d.raster = Raster::fromSurface(s);
        SDL_FreeSurface(s);
      } else {
        d.surface = s;
      }
    }
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(d));
  }
}

void SvgArt::beginFrame() {
  ++frame_;
  if (!worker_.joinable()) return;
  std::vector<Done> done;
  {
    std::lock_guard lock(mutex_);
    // The worker reads this copy under the lock, which leaves frame_ itself to the calling thread.
    workerFrame_ = frame_;
    // Swapping keeps the lock short: textures are made after it is released.
    done.swap(done_);
  }
  for (Done& d : done) {
    pending_.erase({d.name, d.key});
    if (!d.made) continue;  // dropped, or it failed; a frame asking again will say why
    ++madeOnWorker_;
    Entry& e = entry(d.name);
    Texture t;
    if (cpu_) {
      t.width = d.raster.width;
      t.height = d.raster.height;
      t.raster = std::move(d.raster);
    } else {
      t = make(d.surface);
      SDL_FreeSurface(d.surface);
      if (!t.texture) continue;
    }
    if (!e.buckets.count(d.key)) insert(e, d.key, std::move(t));
  }
}

void SvgArt::endFrame() {
  if (bytes_ <= budget_) return;
  struct Held {
    std::uint64_t lastUsed;
    Entry* entry;
    int key;
  };
  // Pictures used this frame aren't candidates, so the total may stay over budget. With a budget
  // of 60 and 75 held, 10-byte pictures last used in frames 3, 5 and 7 lose the first two, leaving
  // 55.
  std::vector<Held> held;
  for (auto& [name, e] : entries_) {
    if (e.text.empty()) continue;  // made by the caller: it can't be made again
    for (auto& [k, t] : e.buckets)
      if (t.lastUsed < frame_) held.push_back({t.lastUsed, &e, k});
  }
  std::sort(held.begin(), held.end(),
            [](const Held& a, const Held& b) { return a.lastUsed < b.lastUsed; });
  for (const Held& h : held) {
    if (bytes_ <= budget_) break;
    auto it = h.entry->buckets.find(h.key);
    bytes_ -= it->second.bytes();
    SDL_DestroyTexture(it->second.texture);
    h.entry->buckets.erase(it);
  }
}

// Replaces all the sprite's pictures with one made from `surface`, which must not be null and is
// not freed here.
void SvgArt::put(const std::string& name, SDL_Surface* surface) {
  Entry& e = entries_[name];
  for (auto& [b, t] : e.buckets) {
    bytes_ -= t.bytes();
    SDL_DestroyTexture(t.texture);
  }
  e.buckets.clear();
  // Empty text marks the picture as the caller's: get() skips size selection and endFrame() keeps
  // it.
  e.text.clear();
  e.broken = false;
  e.size = {float(surface->w), float(surface->h)};
  insert(e, key(0, false), make(surface));
}

}  // namespace fl
