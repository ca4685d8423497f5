// The real frame: a whole stage of the game ridden by the autoplay (seed 1,
// so the same ride every run) and drawn after every step, on one thread, the
// way a phone without spare cores meets it. Only the drawing is timed; the
// player's looking and deciding and the game's step are not.
//
//   bench_game_frame [--size WxH] [--path avx2|sse2|scalar] [--stage N] [--to M]
//
// With --to, stages N to M are ridden one after another (a hundred-stage
// run's memory is read this way).
//
// The last six lines are for tools: median, p99 and max frame time, frames
// over a 120 Hz phone's budget, art rasterised while a frame was drawn, and
// the median frame over the time to write the frame's pixels once (the floor
// no drawing gets under), measured in the same run.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/render/SpanBlend.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/Frontend.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "platform/HeadlessPlatform.h"
#include "platform/ScriptedAds.h"
#include "platform/ScriptedGameServices.h"
#include "tools/Autoplay.h"

namespace {

using namespace fl;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

// The time to write every pixel of the frame once: the median of many, so
// that it is the cached figure a drawn frame would meet at best.
double floorMs(int w, int h) {
  std::vector<std::uint32_t> frame(std::size_t(w) * h);
  std::vector<double> t;
  for (int i = 0; i < 200; ++i) {
    const auto start = Clock::now();
    std::memset(frame.data(), i, frame.size() * 4);
    t.push_back(msSince(start));
    // Keeps the stores: the frame is read after each round.
    if (frame[std::size_t(i) * 7 % frame.size()] == 0x12345678u) std::puts("");
  }
  return quantile(t, 0.5);
}

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::mt19937_64 rng(std::random_device{}());
    path = fs::temp_directory_path() / ("frostline-bench-" + std::to_string(rng() % 1000000000));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

int usage(const char* why) {
  std::fprintf(stderr,
               "bench_game_frame: %s\nusage: bench_game_frame [--size WxH] "
               "[--path avx2|sse2|scalar] [--stage N]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1080, height = 1920, stage = 91, last = 0;
  BlendPath path = bestBlendPath();
  const char* pathName = "best";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (i + 1 >= argc) return usage("each option takes a value");
    const char* v = argv[++i];
    if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 ||
          width > 8192 || height > 8192)
        return usage("--size is WxH, 16 to 8192 a side");
    } else if (a == "--path") {
      pathName = v;
      if (std::string_view(v) == "avx2")
        path = BlendPath::Avx2;
      else if (std::string_view(v) == "sse2")
        path = BlendPath::Sse2;
      else if (std::string_view(v) == "scalar")
        path = BlendPath::Scalar;
      else
        return usage("--path is avx2, sse2 or scalar");
    } else if (a == "--stage" || a == "--to") {
      (a == "--stage" ? stage : last) = std::atoi(v);
      if (std::atoi(v) < 1 || std::atoi(v) > 100) return usage("stages are 1 to 100");
    } else {
      return usage("unknown option");
    }
  }
  if (last == 0) last = stage;
  if (last < stage) return usage("--to comes after --stage");
  setBlendPath(path);
  if (blendPath() != path) return usage("this CPU can't take that path");

  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  db.load(FROSTLINE_CONTENT_DIR);

  Engine engine;
  engine.setLogToStderr(false);
  engine.setContent(&db);
  engine.physics().setLayerMatrix(db.layers);
  engine.random().reseed(1);
  engine.ui().setScreenSize(width, height);

  FrontendConfig fc;
  fc.width = width;
  fc.height = height;
  fc.offscreen = true;
  fc.drawThreads = 1;
  // As the window makes art: a frame never waits for a new size.
  fc.artOnWorker = true;
  fc.contentDir = FROSTLINE_CONTENT_DIR;
  std::string error;
  std::unique_ptr<Frontend> fe = makeFrontend(engine, fc, &error);
  if (!fe) {
    std::fprintf(stderr, "bench_game_frame: front end: %s\n", error.c_str());
    return 1;
  }

  const ScratchDir data;
  engine.settings().open(data.path.string());
  engine.settings().setInt("gamecycle", (stage - 1) / 10 + 1);
  engine.settings().setInt("stageadd", (stage - 1) % 10 + 1);

  auto platform = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& p = *platform;
  HeadlessPlatform::Screen screen;
  screen.size = [&](int& w, int& h) {
    w = engine.ui().screenWidth();
    h = engine.ui().screenHeight();
  };
  screen.read = [&](RgbImage& img) {
    return fe->capture(engine, img.pixels, img.width, img.height);
  };
  p.setScreen(std::move(screen));
  p.setCacheDir((data.path / "cache").string());
  p.setAds(std::make_unique<ScriptedAds>(ScriptedAds::Mode::Ready));
  auto services = std::make_unique<ScriptedGameServices>(p.answers());
  services->rememberCalls(false);
  p.setGameServices(std::move(services));
  Platform::set(std::move(platform));
  engine.setFrameStartHook([&] {
    p.deliverAnswers();
    p.ads().deliverEvents(engine.time().unscaledDeltaTime);
  });
  if (!engine.scenes().loadNow("game")) {
    std::fprintf(stderr, "bench_game_frame: the game scene failed to load\n");
    return 1;
  }

  fe->warm(engine);

  std::vector<double> frames;
  frames.reserve(1 << 14);
  std::uint64_t artInFrames = 0;
  app::AutoplaySettings as;
  as.from = stage;
  as.to = last;
  as.afterFrame = [&] {
    const std::uint64_t artBefore = fe->artMadeInFrames();
    const auto start = Clock::now();
    fe->draw(engine);
    frames.push_back(msSince(start));
    artInFrames += fe->artMadeInFrames() - artBefore;
    return true;
  };
  app::AutoplayReport report;
  report.seed = 1;
  const bool went = app::playStages(engine, as, report, nullptr);
  Platform::set(nullptr);
  if (!went || frames.empty()) {
    std::fprintf(stderr, "bench_game_frame: the autoplay couldn't ride the stage\n");
    return 1;
  }

  // A screenshot of the last frame, as --screenshot and a share take one:
  // read back, encoded and written.
  std::vector<double> shots;
  const std::string shot = (data.path / "shot.png").string();
  for (int i = 0; i < 7; ++i) {
    const auto start = Clock::now();
    std::string why;
    if (!fe->screenshot(shot, &why)) {
      std::fprintf(stderr, "bench_game_frame: screenshot: %s\n", why.c_str());
      return 1;
    }
    shots.push_back(msSince(start));
  }

  const double floor = floorMs(width, height);
  const double median = quantile(frames, 0.5);
  const auto over = std::count_if(frames.begin(), frames.end(), [](double t) { return t > 8.3; });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("stage %d-%d at %dx%d, %s path, one thread: %zu frames drawn, first %.2f ms, %s\n",
              stage, last, width, height, pathName, frames.size(), frames.front(),
              report.allCleared() ? "all cleared" : "not all cleared");
  std::printf("peak memory: %.0f MB\n", double(usage.ru_maxrss) / 1024);
  std::printf("a screenshot of the frame: %.1f ms (median of %zu)\n", quantile(shots, 0.5),
              shots.size());
  std::vector<std::size_t> order(frames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::partial_sort(order.begin(), order.begin() + std::min<std::size_t>(5, order.size()),
                    order.end(),
                    [&](std::size_t a, std::size_t b) { return frames[a] > frames[b]; });
  std::printf("slowest frames:");
  for (std::size_t i = 0; i < std::min<std::size_t>(5, order.size()); ++i)
    std::printf(" %.2f ms (frame %zu)", frames[order[i]], order[i] + 1);
  std::printf("\nsprites left out of a frame until the worker made their first size: %llu\n",
              static_cast<unsigned long long>(fe->artNotReady()));
  std::printf("the median frame is %.1f times the time to write the frame once\n",
              floor > 0 ? median / floor : 0.0);
  std::printf("median_ms %.3f\n", median);
  std::printf("p99_ms %.3f\n", quantile(frames, 0.99));
  std::printf("max_ms %.3f\n", *std::max_element(frames.begin(), frames.end()));
  std::printf("over_8.3ms %ld\n", long(over));
  std::printf("art_made_in_frames %llu\n", static_cast<unsigned long long>(artInFrames));
  std::printf("floor_ms %.3f\n", floor);
  return 0;
}
