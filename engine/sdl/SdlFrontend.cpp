#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/content/ContentDB.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/PngPixels.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/Frontend.h"
#include "engine/sdl/InputRouter.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/WindowLook.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {

struct EngineSink : InputSink {
  explicit EngineSink(Engine& e) : engine(e) {}
  void tap(Vec2 p) override { engine.input().pushTap(p); }
  void command(const KeyCommand& c) override { pushCommand(engine.input(), c); }
  void focusLost() override { engine.input().pushFocusLost(); }
  Engine& engine;
};

std::string artDirOf(const Engine& e, const FrontendConfig& c) {
  if (e.content() && !e.content()->root.empty()) return e.content()->root + "/art";
  return (c.contentDir.empty() ? std::string(".") : c.contentDir) + "/art";
}

class SdlFrontend final : public Frontend {
 public:
  ~SdlFrontend() override {
    if (frameLog_) std::fclose(frameLog_);
    drawer_.reset();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (frame_) SDL_FreeSurface(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool start(Engine& engine, const FrontendConfig& config, std::string& error) {
    offscreen_ = config.offscreen;
    if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!offscreen_) sdl_window::nameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("SDL: ") + SDL_GetError();
      return false;
    }
    initialised_ = true;
    // Without it a player loses only the gamepad: keys and the pointer still
    // work, so a failure here does not stop the game.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!offscreen_) {
      // Without a display SDL settles for a driver that shows nothing; a
      // window nobody can see would run forever, so say so instead.
      const char* driver = SDL_GetCurrentVideoDriver();
      const std::string name = driver ? driver : "";
      if (name.empty() || name == "dummy" || name == "offscreen" || name == "evdev") {
        error =
            "no display to open a window on (SDL video driver '" + name + "'); run with --headless";
        return false;
      }
    }
    const int w = std::max(1, config.width), h = std::max(1, config.height);
    if (offscreen_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
      openWindow(w, h);
    }
    if (!renderer_) {
      error = std::string("SDL: ") + SDL_GetError();
      return false;
    }
    artDir_ = artDirOf(engine, config);
    drawThreads_ = config.drawThreads;
    artOnWorker_ = !offscreen_ || config.artOnWorker;
    // A developer's look at what each frame costs to draw, one line of
    // milliseconds a frame (scripts/bench.sh reads it from the window).
    if (const char* log = std::getenv("FROSTLINE_FRAME_LOG"); log && *log)
      frameLog_ = std::fopen(log, "w");
    // Off-screen frames are drawn by our own blitter straight into the
    // surface; the renderer stays for reading it back.
    // SDL's own software renderer (a window without GL) draws rotated and
    // blended art several times slower than our CPU blitter: the window then
    // gets a frame drawn by the blitter and shown as one texture.
    SDL_RendererInfo info;
    softWindow_ = !offscreen_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE);
    if (softWindow_ && !fitWindowFrame()) {
      error = std::string("SDL: ") + SDL_GetError();
      return false;
    }
    drawer_ = std::make_unique<SceneDrawer>(renderer_, artDir_, FROSTLINE_FONT_FILE,
                                            offscreen_ ? surface_ : frame_, drawThreads_);
    if (!drawer_->ok()) {
      error = drawer_->error();
      return false;
    }
    drawer_->setArtOnWorker(artOnWorker_);
    // From here on the off-screen surface follows the engine's size.
    if (offscreen_) engine.ui().setScreenSize(w, h);
    updateScreen(engine);
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  bool pollEvents(Engine& engine) override {
    updateScreen(engine);
    EngineSink sink(engine);
    bool open = true;
    SDL_Event ev;
    // Away from the player the loop must not spin at full speed drawing a
    // frozen frame: sleep on the queue until something happens.
    if (paused_ && SDL_WaitEventTimeout(&ev, kPausedWaitMs)) handle(ev, engine, sink, open);
    while (SDL_PollEvent(&ev)) handle(ev, engine, sink, open);
    return open;
  }

  bool paused() const override { return paused_; }

  bool takeRedraw() override { return std::exchange(redraw_, false); }

  bool fullscreen() const override {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  bool setFullscreen(bool on) override {
    if (!window_) return false;
    if (on == fullscreen()) return true;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }

  float frameSeconds() override {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 then = last_;
    last_ = now;
    if (paused_ || resync_) {
      resync_ = false;
      return 0;
    }
    return float(double(now - then) / double(SDL_GetPerformanceFrequency()));
  }

  void draw(Engine& engine) override {
    const Uint64 start = SDL_GetPerformanceCounter();
    updateScreen(engine);
    drawFrame(engine);
    drawn_ = &engine;
    if (frameLog_) {
      // Before the present: with vsync it waits for the screen, not for us.
      const double ms = double(SDL_GetPerformanceCounter() - start) * 1000 /
                        double(SDL_GetPerformanceFrequency());
      std::fprintf(frameLog_, "%.3f\n", ms);
    }
    if (!offscreen_) SDL_RenderPresent(renderer_);
  }

  bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) override {
    if (!drawn_) return false;
    // A presented window buffer can't be read back reliably, so the frame is
    // drawn once more into the back buffer, unchanged since it was shown.
    if (!offscreen_) drawFrame(*drawn_);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    rgb.resize(std::size_t(width) * height * 3);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) ==
           0;
  }

  void warm(Engine& engine) override {
    if (!artOnWorker_) return;
    updateScreen(engine);
    drawer_->warm(engine);
  }

  std::uint64_t artMadeInFrames() const override {
    return artMadeBefore_ + drawer_->art().madeInFrames();
  }
  std::uint64_t artNotReady() const override {
    return artNotReadyBefore_ + drawer_->art().notReady();
  }

  bool capture(Engine& engine, std::vector<std::uint8_t>& rgb, int& width, int& height) override {
    updateScreen(engine);
    drawFrame(engine);
    drawn_ = &engine;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    rgb.resize(std::size_t(width) * height * 3);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) ==
           0;
  }

 private:
  static constexpr int kPausedWaitMs = 100;

  // F11, or Alt+Enter as players of other desktop games expect; a held key
  // toggles once.
  static bool isFullscreenToggle(const SDL_KeyboardEvent& k) {
    if (k.repeat) return false;
    if (k.keysym.sym == SDLK_F11) return true;
    return (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) &&
           (k.keysym.mod & KMOD_ALT);
  }

  void handle(const SDL_Event& ev, Engine& engine, InputSink& sink, bool& open) {
    // Ahead of the game's keys: Alt+Enter must not also press Enter.
    if (ev.type == SDL_KEYDOWN && isFullscreenToggle(ev.key)) {
      if (window_ && setFullscreen(!fullscreen()) && fullscreenToggled_)
        fullscreenToggled_(fullscreen());
      return;
    }
    if (routeInput(ev, metrics_, sink)) return;
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        openPad(ev.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        closePad(ev.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (auto it = pads_.find(ev.caxis.which); it != pads_.end())
          routeStick(ev.caxis, it->second.stick, sink);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            pause(sink);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            presented_ = true;
            redraw_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) presented_ = true;
            resume();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreen(engine);
            redraw_ = true;
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        pause(sink);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        resume();
        break;
    }
  }

  // SDL reports every pad present at start as added too, so this is the
  // one place pads are opened. Events of a pad only come while it is open.
  void openPad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = {pad, {}};
  }

  void closePad(SDL_JoystickID id) {
    if (auto it = pads_.find(id); it != pads_.end()) {
      SDL_GameControllerClose(it->second.controller);
      pads_.erase(it);
    }
  }

  // The frame the blitter draws for a software-rendered window, at the
  // window's drawable size; made again when that changes. False when SDL
  // can't make it (the old one, if any, stays).
  bool fitWindowFrame() {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (frame_ && frame_->w == w && frame_->h == h) return true;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = frame ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, w, h)
                                 : nullptr;
    if (!texture) {
      SDL_FreeSurface(frame);
      return false;
    }
    if (drawer_) drawer_->retarget(frame);
    SDL_DestroyTexture(frameTexture_);
    SDL_FreeSurface(frame_);
    frame_ = frame;
    frameTexture_ = texture;
    return true;
  }

  void drawFrame(Engine& engine) {
    if (!softWindow_) {
      drawer_->draw(engine);
      return;
    }
    fitWindowFrame();
    drawer_->draw(engine);
    SDL_UpdateTexture(frameTexture_, nullptr, frame_->pixels, frame_->pitch);
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
  }

  void openWindow(int w, int h) {
    SDL_Rect usable{0, 0, w, h};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // As tall as the screen allows, keeping the logical aspect.
      const float aspect = float(w) / float(h);
      int wh = int(usable.h * 0.92f), ww = int(std::lround(wh * aspect));
      if (ww > usable.w * 0.92f) {
        ww = int(usable.w * 0.92f);
        wh = int(std::lround(ww / aspect));
      }
      w = std::max(ww, 90);
      h = std::max(wh, 160);
    }
    window_ = SDL_CreateWindow("Frostline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    sdl_window::setWindowIcon(window_);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }

  // The drawer draws into one surface through one renderer, so all three are
  // made anew; on failure the old ones stay and frames keep the old size.
  void resizeSurface(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<SceneDrawer> drawer;
    if (renderer)
      drawer = std::make_unique<SceneDrawer>(renderer, artDir_, FROSTLINE_FONT_FILE, surface,
                                             drawThreads_);
    if (!drawer || !drawer->ok()) {
      drawer.reset();
      if (renderer) SDL_DestroyRenderer(renderer);
      if (surface) SDL_FreeSurface(surface);
      return;
    }
    artMadeBefore_ += drawer_->art().madeInFrames();
    artNotReadyBefore_ += drawer_->art().notReady();
    drawer->setArtOnWorker(artOnWorker_);
    drawer_ = std::move(drawer);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
  }

  // Going away is told to the game once, however many of the window's
  // events say so (focus lost, then hidden, then minimised). A window that
  // was never on screen yet has lost nobody: X shows, hides and shows a new
  // window before its first exposure.
  void pause(InputSink& sink) {
    if (!paused_ && presented_) sink.focusLost();
    paused_ = true;
  }

  void resume() {
    if (paused_) resync_ = true;
    paused_ = false;
  }

  // A window tells the engine how big the screen is; off-screen it's the
  // other way round, so that a replay can resize the screen as the player did.
  void updateScreen(Engine& engine) {
    if (offscreen_) {
      const int w = engine.ui().screenWidth(), h = engine.ui().screenHeight();
      if (w != surface_->w || h != surface_->h) resizeSurface(w, h);
    }
    int dw = 1, dh = 1;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    if (!offscreen_) engine.ui().setScreenSize(dw, dh);
    metrics_.drawableW = dw;
    metrics_.drawableH = dh;
    if (window_) {
      SDL_GetWindowSize(window_, &metrics_.windowW, &metrics_.windowH);
    } else {
      metrics_.windowW = dw;
      metrics_.windowH = dh;
    }
    metrics_.canvasSize = engine.ui().canvasSize();
    metrics_.canvasLeft = engine.ui().canvasLeft();
    metrics_.canvasPixelWidth = engine.ui().canvasPixelWidth();
  }

  bool initialised_ = false;
  bool padsStarted_ = false;
  struct Pad {
    SDL_GameController* controller;
    StickLatch stick;
  };
  std::map<SDL_JoystickID, Pad> pads_;
  bool offscreen_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  bool softWindow_ = false;                                  // drawn by the blitter into frame_
  SDL_Surface* frame_ = nullptr;                             // softWindow_: the frame drawn
  SDL_Texture* frameTexture_ = nullptr;                      // and the texture that shows it
  std::uint64_t artMadeBefore_ = 0, artNotReadyBefore_ = 0;  // by drawers a resize replaced
  std::string artDir_;
  int drawThreads_ = 0;
  bool artOnWorker_ = false;
  std::FILE* frameLog_ = nullptr;
  ScreenMetrics metrics_;
  Uint64 last_ = 0;
  bool paused_ = false, resync_ = false;
  bool presented_ = false;  // exposed or focused at least once
  bool redraw_ = false;
  Engine* drawn_ = nullptr;
};

}  // namespace

std::unique_ptr<Frontend> makeFrontend(Engine& engine, const FrontendConfig& config,
                                       std::string* error) {
  auto f = std::make_unique<SdlFrontend>();
  std::string why;
  if (!f->start(engine, config, why)) {
    if (error) *error = why;
    return nullptr;
  }
  return f;
}

bool checkContentArt(const ContentDB& content, std::string* error) {
  return checkArt(content.root + "/art", content.sprites, error);
}

bool Frontend::screenshot(const std::string& path, std::string* why) {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  if (!readPixels(rgb, w, h)) {
    if (why) *why = "can't read the frame back: " + std::string(SDL_GetError());
    return false;
  }
  return writeRgbPng(path, rgb, w, h, why);
}

bool writeRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                 int height, std::string* why) {
  if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * height * 3) {
    if (why) *why = "no picture to write";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!encodePngPixels({rgb.data(), width, height, 3, 0}, bytes)) {
    if (why) *why = "can't encode the PNG";
    return false;
  }
  AtomicOutput file;
  if (file.open(path, Replacing::RegularFile) &&
      file.append({reinterpret_cast<const char*>(bytes.data()), bytes.size()}) && file.commit())
    return true;
  if (why) *why = file.error().text();
  return false;
}

}  // namespace fl
