// The game in a page. main() sets the engine up as the desktop window does
// (content, seed, saves, platform, the first scene) and hands the frames to
// requestAnimationFrame; the page's handlers call the web_* functions below
// between frames.
//
// The page's address chooses the mode: `?trace` writes the game's trace to
// /trace.jsonl in the page's files (a test reads it), with a snapshot of the
// run (the skier watched) every N frames given `snapshot=N`; `?seed=N` fixes
// the seed; `?scene=NAME` starts in that scene instead of the first one
// (`game` for a ride at once); and `?tool` starts no game at all: the page then runs the
// program's command line on request (web_run), e.g. a replay of a recording.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameObserver.h"
#include "app/Runner.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/ContentError.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebFrontend.h"
#include "engine/web/WebStorage.h"
#include "game/GameTypes.h"
#include "game/services/HouseAdCard.h"
#include "platform/DesktopGameServices.h"
#include "platform/HouseAds.h"
#include "web/WebPlatform.h"

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kFontFile = "/font/label.ttf";
constexpr const char* kDataDir = "/data";
constexpr const char* kTraceFile = "/trace.jsonl";

// clang-format off
EM_JS(int, web_query_flag, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(char*, web_query_text, (const char* name), {
  const v = new URLSearchParams(location.search).get(UTF8ToString(name));
  return v === null ? 0 : allocateUTF8(v);
});

EM_JS(double, web_query_number, (const char* name), {
  const v = new URLSearchParams(location.search).get(UTF8ToString(name));
  return v === null || v === "" || isNaN(Number(v)) ? -1 : Number(v);
});
// clang-format on

// What the page shows when the game can't start; the test reads it too.
// clang-format off
EM_JS(void, web_fail, (const char* message), {
  if (Module.onFail) Module.onFail(UTF8ToString(message));
});
// clang-format on

// clang-format off
EM_JS(void, web_ready, (), {
  if (Module.onGameReady) Module.onGameReady();
});
// clang-format on

// The last frame's costs and where the run stands, for the page's figures
// and the browser test.
// clang-format off
EM_JS(void, web_frame_stats,
      (double stepMs, double drawMs, double presentMs, int w, int h, double frames, double time), {
        Module.frameStats = {
          step : stepMs,
          draw : drawMs,
          present : presentMs,
          width : w,
          height : h,
          frames : frames,
          time : time
        };
      });
// clang-format on

// clang-format off
EM_JS(double, web_now, (), { return performance.now(); });
// clang-format on

// The running game: made once by main(), kept for the page's life.
struct Game {
  fl::ContentDB db;
  fl::Engine engine;
  std::unique_ptr<fl::WebFrontend> frontend;
  fl::WebAudio* audio = nullptr;  // owned by the engine's audio system
  fl::WebStorage storage{kDataDir};
  fl::WebPlatform* platform = nullptr;  // owned by Platform
  bool tracing = false;
  std::uint64_t snapshotEvery = 0;
};

Game* game = nullptr;

void stepAndShow(float dt) {
  Game& g = *game;
  const double t0 = web_now();
  g.engine.step(dt);
  const double t1 = web_now();
  if (g.snapshotEvery && g.engine.time().frameCount % g.snapshotEvery == 0) {
    nlohmann::json j = nlohmann::json::object();
    fl::app::fillSnapshot(g.engine, {"ch"}, j);
    g.engine.trace().write("snapshot", j);
  }
  g.frontend->draw();
  web_frame_stats(t1 - t0, g.frontend->drawMs(), g.frontend->presentMs(),
                  g.engine.ui().screenWidth(), g.engine.ui().screenHeight(),
                  double(g.engine.time().frameCount), g.engine.time().unscaledTime);
  g.storage.persistIfChanged();
  if (g.tracing) g.engine.trace().flush();
}

EM_BOOL frame(double nowMs, void*) {
  Game& g = *game;
  if (g.platform->quitRequested()) {
    g.storage.persist();
    web_fail("quit");
    return EM_FALSE;
  }
  // A hidden page gets no frames from the browser anyway; one that is still
  // asked for one (a frame already queued) runs nothing.
  if (g.frontend->hidden()) return EM_TRUE;
  stepAndShow(g.frontend->frameSeconds(nowMs));
  // The sounds are made one a frame once the page may play them, so no
  // single frame pays for them all.
  if (g.audio) g.audio->warm();
  return EM_TRUE;
}

void installPlatform(Game& g) {
  auto owned = std::make_unique<fl::WebPlatform>();
  fl::WebPlatform& p = *owned;
  g.platform = &p;
  fl::Engine& engine = g.engine;
  p.setLinkObserver([&engine](const std::string& url) {
    engine.trace().write("link", {{"url", url}});
  });
  fl::HeadlessPlatform::Screen screen;
  screen.size = [&engine](int& w, int& h) {
    w = engine.ui().screenWidth();
    h = engine.ui().screenHeight();
  };
  screen.read = [&g](fl::RgbImage& img) {
    return g.frontend->capture(img.pixels, img.width, img.height);
  };
  p.setScreen(std::move(screen));
  p.setAds(std::make_unique<fl::HouseAds>(std::make_unique<fl::game::HouseAdCard>()));
  p.setCacheDir("/tmp/cache");
  p.setShareSheet(std::make_unique<fl::WebShareSheet>());
  p.setGameServices(std::make_unique<fl::DesktopGameServices>(p.answers(), kDataDir));
  p.gameServices().setWarningSink(
      [&engine](const std::string& what) { engine.log("warning: game services: " + what); });
  fl::Platform::set(std::move(owned));
  engine.setFrameStartHook([&p, &engine] {
    p.deliverAnswers();
    p.ads().deliverEvents(engine.time().unscaledDeltaTime);
  });
}

int startGame() {
  fl::registerEngineTypes();
  fl::game::registerGameTypes();
  game = new Game;
  Game& g = *game;
  try {
    g.db.load(kContentDir);
  } catch (const std::exception& e) {
    web_fail((std::string("content error: ") + e.what()).c_str());
    return 2;
  }
  fl::Engine& engine = g.engine;
  engine.setContent(&g.db);
  engine.physics().setLayerMatrix(g.db.layers);
  const double seed = web_query_number("seed");
  engine.random().reseed(
      seed >= 0 ? std::uint64_t(seed)
                : std::random_device{}() ^
                      std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  g.tracing = web_query_flag("trace") != 0;
  if (g.tracing && web_query_number("snapshot") >= 1)
    g.snapshotEvery = std::uint64_t(web_query_number("snapshot"));
  if (g.tracing && !engine.trace().open(kTraceFile)) {
    web_fail("can't write the trace");
    return 1;
  }
  g.frontend = std::make_unique<fl::WebFrontend>(engine, kFontFile);
  if (!g.frontend->ok()) {
    web_fail(g.frontend->error().c_str());
    return 1;
  }
  try {
    auto audio = std::make_unique<fl::WebAudio>(kContentDir);
    g.audio = audio.get();
    engine.audio().setBackend(std::move(audio));
  } catch (const std::exception& e) {
    web_fail((std::string("content error: ") + e.what()).c_str());
    return 2;
  }
  // What the page read back from storage, before the game writes anything.
  g.storage.persistIfChanged();
  engine.settings().open(kDataDir);
  installPlatform(g);
  std::string scene = g.db.firstScene;
  if (char* asked = web_query_text("scene")) {
    scene = asked;
    std::free(asked);
  }
  if (!g.db.scene(scene) || !engine.scenes().loadNow(scene)) {
    web_fail(("the scene '" + scene + "' failed to load").c_str());
    return 2;
  }
  emscripten_request_animation_frame_loop(frame, nullptr);
  web_ready();
  return 0;
}

}  // namespace

extern "C" {

/// A press at CSS pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void web_press(float x, float y) {
  if (game) game->frontend->press(x, y);
}

/// A key by SDL's name for it.
EMSCRIPTEN_KEEPALIVE void web_key(const char* sdlName, int shift) {
  if (game) game->frontend->key(sdlName, shift != 0);
}

/// The canvas's CSS size and the device pixel ratio.
EMSCRIPTEN_KEEPALIVE void web_resize(float width, float height, float pixelRatio) {
  if (game) game->frontend->resize(width, height, pixelRatio);
}

/// The page was hidden or shown. Hiding runs one frame at once, with no time
/// passing, so the game pauses on it and the saves reach storage before the
/// browser may freeze or end the page.
EMSCRIPTEN_KEEPALIVE void web_set_hidden(int hidden) {
  if (!game) return;
  game->frontend->setHidden(hidden != 0);
  if (hidden) {
    stepAndShow(0);
    game->storage.persist();
  }
}

/// Runs the program's command line (arguments separated by newlines) and
/// returns its exit status; what it prints goes to the console.
EMSCRIPTEN_KEEPALIVE int web_run(const char* lines) {
  std::vector<std::string> args{"frostline"};
  std::istringstream in(lines);
  for (std::string a; std::getline(in, a);) args.push_back(a);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return fl::app::runCommandLine(int(argv.size()), argv.data(), std::cout, std::cerr);
}

}  // extern "C"

int main() {
  if (web_query_flag("tool")) {
    web_ready();
    return 0;
  }
  return startGame();
}
