#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>

#include "app/ContentDir.h"
#include "app/OutputCheck.h"
#include "app/Session.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/SceneNames.h"
#include "game/services/HouseAdCard.h"
#include "platform/DesktopGameServices.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HouseAds.h"
#include "platform/ScriptedAds.h"
#include "platform/ScriptedGameServices.h"

#ifndef FROSTLINE_VERSION
#define FROSTLINE_VERSION "0.0.0"
#endif
#ifndef FROSTLINE_CONTENT_DIR
#define FROSTLINE_CONTENT_DIR ""
#endif
#ifndef FROSTLINE_CONTENT_FROM_PROGRAM
#define FROSTLINE_CONTENT_FROM_PROGRAM "../share/frostline"
#endif

namespace fl::app {

namespace fs = std::filesystem;

Session::PlatformReset::~PlatformReset() {
  Platform::set(nullptr);
}

namespace {

// What a replay's scratch folder holds when the session's settings file was
// damaged: a file the settings reader sets aside in turn, so the game says
// so again and the player's taps land where they did.
constexpr const char* kDamagedSettings = "not a settings file\n";

std::optional<int> findAndLoadContent(Session& s) {
  const ContentSearch found = findContent(s.options.contentDir, runningProgram(),
                                          FROSTLINE_CONTENT_FROM_PROGRAM, FROSTLINE_CONTENT_DIR);
  if (found.dir.empty()) {
    s.err << "frostline: no content found; looked in";
    for (const auto& d : found.tried) s.err << " " << d;
    s.err << "\nGive its folder with --content DIR.\n";
    return 2;
  }
  s.contentDir = found.dir;
  if (const int code = checkOutputs(s.options, s.err)) return code;
  try {
    s.db.load(s.contentDir);
  } catch (const std::exception& e) {
    s.err << "frostline: content error: " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

bool drawing(const Session& s) {
  return !s.headless() || !s.options.screenshots.empty();
}

std::optional<int> checkContent(Session& s) {
  const bool checking = s.options.mode == Options::Mode::CheckContent;
  // Before the pictures and courses, which take seconds to check.
  if (checking) {
    try {
      game::scene_names::checkScenesOpenedByName(s.db);
    } catch (const ContentError& e) {
      s.err << "frostline: content error: " << e.what() << "\n";
      return 2;
    }
  }
  if (checking || drawing(s) || s.options.mode == Options::Mode::CourseMap) {
    std::string artError;
    if (!checkArt(s.db, artError)) {
      s.err << "frostline: content error: " << artError << "\n";
      return 2;
    }
  }
  return std::nullopt;
}

// Everything the run will read is checked before anything is changed.
std::optional<int> readInputs(Session& s, std::vector<ScriptEvent>& events) {
  const Options& o = s.options;
  try {
    if (!o.replayFile.empty()) s.replay = loadRecording(o.replayFile);
    if (!o.inputFile.empty()) events = loadInputScript(o.inputFile);
  } catch (const std::exception& e) {
    s.err << "frostline: " << e.what() << "\n";
    return 2;
  }
  const char* first = s.driver.firstScene;
  s.scene = s.replay           ? s.replay->scene
            : !o.scene.empty() ? o.scene
            : first != nullptr ? std::string(first)
                               : s.db.firstScene;
  if (!s.db.scene(s.scene)) {
    s.err << "frostline: no scene named '" << s.scene << "' in " << s.contentDir << "\n";
    return 2;
  }
  // A window has no ad network: its adverts are the in-house card. Headless
  // runs get the scripted network, ready unless told otherwise.
  s.ads = s.replay ? s.replay->ads : !o.ads.empty() ? o.ads : s.headless() ? "ready" : "card";
  return std::nullopt;
}

// The run time (unscaled, as scripts and screenshots count it) of the last
// frame a headless run or a replay steps; each step is capped as the engine
// caps it.
double runEnd(const Options& o, const Recording* replay) {
  if (replay) {
    double t = 0;
    for (const RecordedFrame& f : replay->frames) t += std::min(f.dt, Time::kMaxFrame);
    return t;
  }
  const float dt = std::min(float(1.0 / o.fps), Time::kMaxFrame);
  return double(o.frameCount()) * double(dt);
}

// Anything timed after the last frame would silently never happen.
std::optional<int> checkTimes(Session& s, const std::vector<ScriptEvent>& events) {
  const Options& o = s.options;
  const double end = runEnd(o, s.replay ? &*s.replay : nullptr);
  for (const auto& shot : o.screenshots)
    if (shot.time > end + kTimeSlack) {
      s.err << "frostline: the screenshot at " << shot.time << " s is after the end of the run ("
            << end << " s)\n";
      return 2;
    }
  if (!events.empty() && events.back().time > end + kTimeSlack) {
    const ScriptEvent& e = events.back();
    s.err << "frostline: " << o.inputFile << ":" << e.line << ": the event at " << e.time
          << " s is after the end of the run (" << end << " s)\n";
    return 2;
  }
  return std::nullopt;
}

std::uint64_t chooseSeed(const Session& s) {
  if (s.replay) return s.replay->seed;
  if (s.options.seed) return *s.options.seed;
  if (s.headless()) return 1;
  return std::random_device{}() ^
         std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::optional<int> startEngine(Session& s) {
  const Options& o = s.options;
  s.engine = std::make_unique<Engine>();
  Engine& engine = *s.engine;
  engine.setVerbose(o.verbose);
  engine.setContent(&s.db);
  // Without it every layer meets every other, and the pairs content keeps
  // apart (still scenery against itself) would be tested for nothing.
  engine.physics().setLayerMatrix(s.db.layers);
  s.seed = chooseSeed(s);
  engine.random().reseed(s.seed);
  // A replay sees the screen the player had, so taps land where they did.
  s.width = s.replay ? s.replay->width : o.width;
  s.height = s.replay ? s.replay->height : o.height;
  engine.ui().setScreenSize(s.width, s.height);
  if (!o.traceFile.empty() && !engine.trace().open(o.traceFile)) {
    s.err << "frostline: can't write the trace to " << o.traceFile << "\n";
    return 1;
  }
  return std::nullopt;
}

std::optional<int> startDisplayAndSound(Session& s) {
  if (drawing(s)) {
    std::string error;
    s.display = openDisplay(*s.engine, s.width, s.height, s.headless(), s.contentDir, error);
    if (!s.display) {
      s.err << "frostline: can't start the " << (s.headless() ? "off-screen renderer" : "window")
            << ": " << (error.empty() ? "unknown error" : error) << "\n";
      return 1;
    }
  }
  // Never headless: CI has no device to ask.
  if (s.headless()) return std::nullopt;
  s.soundStop.emplace(Session::SoundStop{*s.engine});
  try {
    s.sound = startSound(*s.engine, s.contentDir, s.options.verbose, s.err);
  } catch (const std::exception& e) {
    s.err << "frostline: content error: " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// A headless run is a test or a tool, not the player: unless given a data
// folder it starts from a fresh one (a replay's holds the recorded
// settings), so it neither reads nor overwrites the player's progress.
std::optional<int> openData(Session& s) {
  s.dataDir = s.options.dataDir;
  if (s.dataDir.empty() && s.headless()) {
    std::optional<std::string> start;
    if (s.replay)
      start = s.replay->settingsDamaged ? std::string(kDamagedSettings) : s.replay->settings;
    if (!s.scratch.make(start)) {
      s.err << "frostline: can't make a scratch data folder for the headless run\n";
      return 1;
    }
    s.dataDir = s.scratch.path();
  }
  if (s.dataDir.empty()) s.dataDir = Settings::defaultDataDir();
  return std::nullopt;
}

struct SettingsAsRead {
  std::optional<std::string> text;
  bool damaged = false;
};

// For a recording's header: the settings as the game read them. A file it
// refused (a link to some other file, a device) is not the player's
// progress and must never be copied out; one it set aside as damaged is
// noted, so the replay tells the player as the session did.
SettingsAsRead openSettings(Session& s) {
  Settings& settings = s.engine->settings();
  const bool read = settings.open(s.dataDir);
  SettingsAsRead as;
  std::error_code gone;
  if (read && fs::exists(settings.filePath(), gone)) as.text = settings.text();
  as.damaged = !settings.keptAs().empty();
  return as;
}

std::optional<int> openRecorder(Session& s, const SettingsAsRead& settings) {
  const Options& o = s.options;
  if (o.recordFile.empty()) return std::nullopt;
  Recording header;
  header.seed = s.seed;
  header.scene = s.scene;
  header.version = FROSTLINE_VERSION;
  header.width = s.engine->ui().screenWidth();
  header.height = s.engine->ui().screenHeight();
  header.settings = settings.text;
  header.settingsDamaged = settings.damaged;
  header.ads = s.ads;
  if (!s.recorder.open(o.recordFile, header)) {
    s.err << "frostline: can't write the recording to " << o.recordFile << ": "
          << s.recorder.error() << "\n";
    return 1;
  }
  return std::nullopt;
}

// "card" is the in-house card, anything else a mode of the scripted network
// (the options have checked it).
std::unique_ptr<AdNetwork> makeAds(const std::string& mode) {
  if (mode == "card") return std::make_unique<HouseAds>(std::make_unique<game::HouseAdCard>());
  return std::make_unique<ScriptedAds>(
      ScriptedAds::parseMode(mode).value_or(ScriptedAds::Mode::Ready));
}

// The game reads the screen in the middle of a frame (a share at its end),
// so a read draws the frame as it stands. A headless run that draws nothing
// else starts the off-screen renderer at its first read.
HeadlessPlatform::Screen screenOf(Session& s) {
  Engine& engine = *s.engine;
  HeadlessPlatform::Screen screen;
  screen.size = [&engine](int& w, int& h) {
    w = engine.ui().screenWidth();
    h = engine.ui().screenHeight();
  };
  screen.read = [&s](RgbImage& img) {
    Engine& engine = *s.engine;
    Display* drawer = s.display ? s.display.get() : s.lazyDrawer.get();
    if (!drawer) {
      std::string error;
      s.lazyDrawer = openDisplay(engine, engine.ui().screenWidth(), engine.ui().screenHeight(),
                                 true, s.contentDir, error);
      if (!s.lazyDrawer) {
        engine.log("can't start the off-screen renderer: " + error);
        return false;
      }
      drawer = s.lazyDrawer.get();
    }
    return drawer->capture(engine, img.pixels, img.width, img.height);
  };
  return screen;
}

// The game reaches the screen and quitting through the platform; a fresh one
// per run, so a quit asked for in one run (tests run several) ends only that.
// Every link the game asks for is traced. A headless run gets the platform
// that opens no links: a scripted press on a rate button in CI, or a replay
// of one, must not start a browser.
void installPlatform(Session& s) {
  std::unique_ptr<HeadlessPlatform> p;
  if (!s.headless()) p = makeWindowPlatform();
  if (!p) p = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *p;
  Engine& engine = *s.engine;
  platform.setLinkObserver([&engine](const std::string& url) {
    engine.trace().write("link", {{"url", url}});
  });
  platform.setScreen(screenOf(s));
  platform.setAds(makeAds(s.ads));
  Platform::set(std::move(p));
  s.platform = &platform;
  // Whatever happens below, the next run (or a test) starts from a fresh
  // platform that doesn't point at this run's engine.
  s.platformReset.emplace();
  if (s.display && !s.headless())
    s.display->followWindowChoice(engine, s.options.fullscreen, platform);
  // A headless run's pictures stay with its data, so tests leave none behind.
  if (s.headless()) platform.setCacheDir((fs::path(s.dataDir) / "cache").string());
}

void installServices(Session& s) {
  HeadlessPlatform& platform = *s.platform;
  Engine& engine = *s.engine;
  const std::string services = !s.options.services.empty() ? s.options.services
                               : s.headless()              ? "ok"
                                                           : "desktop";
  if (services == "desktop") {
    platform.setGameServices(std::make_unique<DesktopGameServices>(platform.answers(), s.dataDir));
  } else {
    auto scripted = std::make_unique<ScriptedGameServices>(
        platform.answers(), parseServicesMode(services).value_or(ServicesMode::Ok));
    // Nothing in the program reads the list, and a long run would fill it.
    scripted->rememberCalls(false);
    platform.setGameServices(std::move(scripted));
  }
  platform.gameServices().setWarningSink(
      [&engine](const std::string& what) { engine.log("warning: game services: " + what); });
  // The services' answers and the ad network's events reach the game at the
  // start of a frame, as an SDK's callbacks are handed to the main thread.
  engine.setFrameStartHook([&platform, &engine] {
    platform.deliverAnswers();
    platform.ads().deliverEvents(engine.time().unscaledDeltaTime);
  });
}

std::optional<int> startRun(Session& s) {
  std::vector<ScriptEvent> events;
  if (auto code = readInputs(s, events)) return code;
  if (s.driver.knownEnd)
    if (auto code = checkTimes(s, events)) return code;
  if (!s.options.inputFile.empty()) s.script.emplace(std::move(events));
  if (auto code = startEngine(s)) return code;
  if (auto code = startDisplayAndSound(s)) return code;
  if (auto code = openData(s)) return code;
  const SettingsAsRead settings = openSettings(s);
  if (s.driver.beforeScene) s.driver.beforeScene(s);
  if (auto code = openRecorder(s, settings)) return code;
  installPlatform(s);
  installServices(s);
  if (!s.engine->scenes().loadNow(s.scene)) {
    s.err << "frostline: the scene '" << s.scene << "' failed to load\n";
    return 2;
  }
  if (s.display) s.display->warm(*s.engine);
  s.observer.emplace(*s.engine, s.options, s.display.get(), !s.headless());
  return std::nullopt;
}

}  // namespace

std::optional<int> prepare(Session& s) {
  registerEngineTypes();
  game::registerGameTypes();
  if (auto code = findAndLoadContent(s)) return code;
  if (auto code = checkContent(s)) return code;
  if (s.driver.needs == Driver::Needs::Content) return std::nullopt;
  s.stopSignals.emplace();
  return startRun(s);
}

int finish(Session& s, int status) {
  Engine& engine = *s.engine;
  if (const int signal = StopSignals::caught()) {
    s.err << "frostline: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " at "
          << engine.time().unscaledTime << " s\n";
    // The shell's way of saying a program ended on a signal.
    if (status == 0) status = 128 + signal;
  }
  if (!s.recorder.close()) {
    s.err << "frostline: couldn't write the recording to " << s.options.recordFile << ": "
          << s.recorder.error() << "\n";
    status = 1;
  }
  if (s.headless() && s.observer->framesDrawn() > 0)
    engine.log("frames drawn: " + std::to_string(s.observer->framesDrawn()));
  // Closed here, not by the engine's destructor, so that a write that fails
  // only when the last buffer goes out still ends the run with an error: a
  // trace cut short must never pass for a whole one.
  engine.trace().close();
  if (engine.trace().failed()) {
    s.err << "frostline: couldn't write all of the trace to " << s.options.traceFile
          << " (disk full or pipe closed?); it is incomplete\n";
    status = 1;
  }
  return status;
}

}  // namespace fl::app
