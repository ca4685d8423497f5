// One frame drawn by the software renderer at phone resolution: 300 sprites,
// 20 labels, 5 particle effects and 3 trails over the slope background.
// Set FROSTLINE_BENCH_SCREENSHOT=path.png to see the frame being measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/Frontend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace fl;

// The engine is declared before the front end, so it is built first and destroyed last, and
// outlives the front end made for it. The constructor fills the engine once; after that frame()
// only moves the trail objects, which trails points to without owning.
struct Scene {
  Engine engine;
  std::unique_ptr<Frontend> frontend;
  std::vector<SceneObject*> trails;

  explicit Scene(int threads) {
    engine.setLogToStderr(false);
    FrontendConfig c;
    c.width = 1080;
    c.height = 1920;
    c.offscreen = true;
    c.drawThreads = threads;
    c.contentDir = FROSTLINE_CONTENT_DIR;
    std::string error;
    frontend = makeFrontend(engine, c, &error);
    if (!frontend) {
      std::fprintf(stderr, "front end: %s\n", error.c_str());
      std::exit(1);
    }
    auto& cam = engine.createObject("camera").addComponent<Camera>();
    // The size is half the view's height: 1920 / (2 * 9.6) = 100. At 1080 wide that shows x from
    // -5.4 to 5.4, the range the sprites are scattered over.
    cam.orthographicSize = 9.6f;  // 100 pixels per unit at 1920 high
    cam.background.name = "slope_bg";

    Random& rnd = engine.random();
    for (int i = 0; i < 300; ++i) {
      auto& o = engine.createObject("sprite");
      o.setLocalPosition({rnd.range(-5.4f, 5.4f), rnd.range(-9.6f, 9.6f), 0});
      // Odd sprites are turned to face the other way and every third one is tilted, so of 300, 150
      // are turned, 100 tilted and 50 both.
      o.setLocalEuler({0, i % 2 ? 180.0f : 0.0f, i % 3 ? 0.0f : rnd.range(-30.0f, 30.0f)});
      const float s = rnd.range(0.6f, 1.4f);
      o.setLocalScale({s, s, 1});
      auto& r = o.addComponent<SpriteRenderer>();
      // 225 gifts and 75 buttons, spread over draw orders 0 to 6, so creation order is not draw
      // order.
      r.sprite.name = i % 4 ? "gift" : "ui_button";
      r.order = i % 7;
    }
    for (int i = 0; i < 5; ++i) {
      auto& o = engine.createObject("fx");
      o.setLocalPosition({-4.0f + 2 * i, -3, 0});
      o.setLocalEuler({-100, -90, 90});
      auto& ps = o.addComponent<ParticleSystem>();
      ps.looping = true;
      // A rate of 60 with a lifetime of 1 levels off near 60 particles per effect, under the cap
      // of 64.
      ps.rate = 60;
      ps.lifetime = 1;
      ps.maxParticles = 64;
      ps.speed = 4;
      ps.spread = 25;
      ps.gravity = 3;
      ps.startSize = 0.3f;
      ps.endSize = 0.1f;
      ps.startColor = {1, 0.8f, 0.3f, 1};
    }
    for (int i = 0; i < 3; ++i) {
      auto& o = engine.createObject("trail");
      auto& t = o.addComponent<TrailRenderer>();
      t.time = 0.6f;
      t.width = 0.3f;
      t.color = {0.6f, 0.8f, 1, 0.8f};
      trails.push_back(&o);
    }
    auto& canvas = engine.createObject("canvas");
    canvas.addComponent<Canvas>();
    auto& panel = engine.createObject("panel", &canvas);
    panel.addComponent<RectTransform>().sizeDelta = {900, 700};
    panel.addComponent<Image>().sprite.name = "ui_panel";
    for (int i = 0; i < 20; ++i) {
      auto& o = engine.createObject("label", &canvas);
      auto& rt = o.addComponent<RectTransform>();
      // Two columns, filled row by row: i / 2 is an integer division, so labels 0 and 1 share
      // height 0.95, and label 19 lands in the right column at 0.95 - 0.045 * 9 = 0.545.
      rt.anchorMin = rt.anchorMax = {i % 2 ? 0.75f : 0.25f, 0.95f - 0.045f * (i / 2)};
      rt.sizeDelta = {500, 80};
      auto& t = o.addComponent<Text>();
      t.setText("Stage " + std::to_string(i + 1));
      t.setFontSize(64);
      t.setOutlineColor({0.13f, 0.2f, 0.31f, 1});
      t.setOutlineWidth(6);
    }
  }

  void frame() {
    // Engine time, not the wall clock, so the motion depends on the number of frames stepped and
    // not on how fast they are drawn.
    const double t = engine.time().time;
    for (std::size_t i = 0; i < trails.size(); ++i)
      trails[i]->setLocalPosition(
          {float(3 * std::sin(2 * t + i)), float(-6 + 4 * i + std::cos(3 * t)), 0});
    // Events come before the step and drawing after it, so the picture shows the state just
    // stepped.
    frontend->pollEvents(engine);
    engine.step(1.0f / 60);
    frontend->draw(engine);
  }
};

// Argument: drawing threads (0: one per CPU the process may use, up to 8). Wall-clock time is
// what a frame costs, so that is what's reported.
void BM_RenderFrame(benchmark::State& state) {
  // Built outside the timed loop, so loading and set-up don't count.
  Scene scene(int(state.range(0)));
  // 60 steps of 1/60 make one second of engine time, as long as a particle's lifetime and longer
  // than the trails' 0.6.
  for (int i = 0; i < 60; ++i) scene.frame();  // fill effects, trails and caches
  for (auto _ : state) scene.frame();
  state.SetLabel("1080x1920 software, 300 sprites, 20 labels, 5 effects, 3 trails");
  if (const char* shot = std::getenv("FROSTLINE_BENCH_SCREENSHOT"))
    scene.frontend->screenshot(shot);
}
}  // namespace

// bench_render_frame [--threads N] [Google Benchmark flags]: N drawing
// threads (0: one per CPU the process may use, up to 8); without it, 1 and 2.
int main(int argc, char** argv) {
  std::vector<int> threads;
  std::vector<char*> rest;
  // Starts at 0 to keep the program name in rest, where Initialize expects it.
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--threads" && i + 1 < argc) {
      // Can be given several times, one benchmark each; text that isn't a number reads as 0.
      threads.push_back(std::atoi(argv[++i]));
      continue;
    }
    rest.push_back(argv[i]);
  }
  if (threads.empty()) threads = {1, 2};
  // Registered at run time because the thread counts are known only once the arguments are read.
  for (const int n : threads)
    benchmark::RegisterBenchmark("BM_RenderFrame", BM_RenderFrame)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
  int count = int(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
