#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>

#include "app/Autoplay.h"
#include "app/ContentDir.h"
#include "app/CourseMap.h"
#include "app/InputScript.h"
#include "app/LongRun.h"
#include "app/Replay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/Snapshot.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/SceneNames.h"
#include "game/services/HouseAdCard.h"
#include "game/shared/StoredKeys.h"
#include "platform/DesktopGameServices.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HouseAds.h"
#include "platform/ScriptedAds.h"
#include "platform/ScriptedGameServices.h"

#if FROSTLINE_HAVE_SDL
#include "engine/sdl/Frontend.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/DesktopPlatform.h"
#endif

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

namespace {

// Times in scripts and screenshots land on a frame whose summed fixed steps
// fall a hair short of the round number.
constexpr double kTimeSlack = 1e-6;

#if !FROSTLINE_HAVE_SDL
class Frontend {
 public:
  bool pollEvents(Engine&) { return false; }
  bool paused() const { return false; }
  bool takeRedraw() { return false; }
  float frameSeconds() { return 0; }
  void draw(Engine&) {}
  bool screenshot(const std::string&, std::string* why) {
    *why = "this build has no SDL to draw with";
    return false;
  }
  bool readPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }
  bool capture(Engine&, std::vector<std::uint8_t>&, int&, int&) { return false; }
};
#endif

std::unique_ptr<Frontend> startFrontend(Engine& engine, int width, int height, bool offscreen,
                                        const std::string& contentDir, std::string& error);

// "card" is the in-house card, anything else a mode of the scripted network
// (the options have checked it).
std::unique_ptr<AdNetwork> makeAds(const std::string& mode) {
  if (mode == "card") return std::make_unique<HouseAds>(std::make_unique<game::HouseAdCard>());
  return std::make_unique<ScriptedAds>(
      ScriptedAds::parseMode(mode).value_or(ScriptedAds::Mode::Ready));
}

// The game reaches the screen and quitting through the platform; a fresh one
// per run, so a quit asked for in one run (tests run several) ends only that.
// Every link the game asks for is traced. A headless run gets the platform
// that opens no links: a scripted press on a rate button in CI, or a replay
// of one, must not start a browser.
//
// The game reads the screen in the middle of a frame (a share at its end),
// so a read draws the frame as it stands. A headless run that draws nothing
// else starts the off-screen renderer at its first read (`lazy`).
HeadlessPlatform& installPlatform(Engine& engine, Frontend* fe, bool headless,
                                  std::unique_ptr<Frontend>& lazy, const std::string& contentDir,
                                  const std::string& ads) {
  std::unique_ptr<HeadlessPlatform> p;
#if FROSTLINE_HAVE_SDL
  if (!headless) p = std::make_unique<DesktopPlatform>();
#else
  (void)headless;
#endif
  if (!p) p = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& ref = *p;
  ref.setLinkObserver([&engine](const std::string& url) {
    engine.trace().write("link", {{"url", url}});
  });
  HeadlessPlatform::Screen screen;
  screen.size = [&engine](int& w, int& h) {
    w = engine.ui().screenWidth();
    h = engine.ui().screenHeight();
  };
  screen.read = [&engine, fe, &lazy, contentDir](RgbImage& img) {
    Frontend* drawer = fe ? fe : lazy.get();
    if (!drawer) {
      std::string error;
      lazy = startFrontend(engine, engine.ui().screenWidth(), engine.ui().screenHeight(), true,
                           contentDir, error);
      if (!lazy) {
        engine.log("can't start the off-screen renderer: " + error);
        return false;
      }
      drawer = lazy.get();
    }
    return drawer->capture(engine, img.pixels, img.width, img.height);
  };
  ref.setScreen(std::move(screen));
  ref.setAds(makeAds(ads));
  Platform::set(std::move(p));
  return ref;
}

std::unique_ptr<Frontend> startFrontend(Engine& engine, int width, int height, bool offscreen,
                                        const std::string& contentDir, std::string& error) {
#if FROSTLINE_HAVE_SDL
  FrontendConfig config;
  config.width = width;
  config.height = height;
  config.offscreen = offscreen;
  config.contentDir = contentDir;
  return makeFrontend(engine, config, &error);
#else
  (void)engine, (void)width, (void)height, (void)offscreen, (void)contentDir;
  error = "this build has no SDL front end";
  return nullptr;
#endif
}

#if FROSTLINE_HAVE_SDL
// The window opens as the player last left it unless the command line
// chose, and every choice (the command line's, a key's, the settings
// panel's through the platform) is stored for the next start.
void applyWindowChoice(Engine& engine, Frontend& fe, std::optional<bool> asked,
                       HeadlessPlatform& platform) {
  Settings& settings = engine.settings();
  auto remember = [&settings](bool on) {
    if ((game::readStored(settings, game::stored::kFullscreen) != 0) != on)
      settings.setInt(game::stored::kFullscreen.name, on ? 1 : 0);
  };
  const bool full = asked.value_or(game::readStored(settings, game::stored::kFullscreen) != 0);
  remember(full);
  fe.setFullscreen(full);
  fe.setFullscreenListener(remember);
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(&platform)) {
    DesktopPlatform::Window window;
    window.fullscreen = [&fe] { return fe.fullscreen(); };
    window.setFullscreen = [&fe, remember](bool on) {
      if (fe.setFullscreen(on)) remember(on);
    };
    desktop->setWindow(std::move(window));
  }
}
#endif

// The window's speakers; without a device the game plays on silently, its
// sounds still in the trace. Never headless: CI has no device to ask.
// Making the sounds takes as long as a good part of the start, so it waits
// for the first frame to be up and then runs on a thread of its own; a sound
// played before they are made waits for them.
class SoundStart {
 public:
  /// Throws ContentError for a recipe that doesn't parse.
  void begin(Engine& engine, const std::string& contentDir, bool verbose, std::ostream& err) {
#if FROSTLINE_HAVE_SDL
    bank_ = std::make_shared<SoundBank>(contentDir);
    std::string why;
    if (auto audio = makeSdlAudioBackend(bank_, &why)) {
      engine.audio().setBackend(std::move(audio));
      // Only asked for: a player has no use for it at every start.
      if (verbose) err << "frostline: sound on\n";
    } else {
      bank_.reset();
      err << "frostline: " << (why.empty() ? "no sound device" : why) << "; playing silently\n";
    }
#else
    (void)engine, (void)contentDir, (void)verbose;
    err << "frostline: no sound device: this build has no SDL\n";
#endif
  }

  /// After a frame is shown: the first call starts making the sounds.
  void frameShown() {
#if FROSTLINE_HAVE_SDL
    if (!bank_) return;
    bank_->start();
    bank_.reset();
#endif
  }

 private:
#if FROSTLINE_HAVE_SDL
  std::shared_ptr<SoundBank> bank_;
#endif
};

bool checkArt(const ContentDB& db, std::string& error) {
#if FROSTLINE_HAVE_SDL
  return checkContentArt(db, &error);
#else
  (void)db, (void)error;
  return true;
#endif
}

void registerTypes() {
  registerEngineTypes();
  game::registerGameTypes();
}

// What a replay's scratch folder holds when the session's settings file was
// damaged: a file the settings reader sets aside in turn, so the game says
// so again and the player's taps land where they did.
constexpr const char* kDamagedSettings = "not a settings file\n";

// A replay must not touch the player's own progress, so unless told where,
// it runs in a scratch folder holding the settings the recording started with.
class ScratchDir {
 public:
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  bool make(const std::optional<std::string>& settingsText) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return false;
    std::mt19937_64 rng(std::random_device{}());
    for (int i = 0; i < 16; ++i) {
      fs::path p = base / ("frostline-headless-" + std::to_string(rng() % 1000000000));
      if (fs::create_directory(p, ec)) {
        path_ = p;
        break;
      }
    }
    if (path_.empty()) return false;
    if (settingsText) {
      std::ofstream f(path_ / Settings::kFileName, std::ios::binary);
      f << *settingsText;
      if (!f) return false;
    }
    return true;
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// Everything a run does after each frame: snapshots, drawing, screenshots.
class FrameObserver {
 public:
  // A window shows every frame; off-screen, a frame is drawn only when a
  // screenshot is due, since drawing changes nothing the next frame reads.
  FrameObserver(Engine& e, const Options& o, Frontend* fe, bool everyFrame)
      : engine_(e), opts_(o), fe_(fe), everyFrame_(everyFrame) {
    shots_ = o.screenshots;
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
  }

  /// False when a screenshot couldn't be written (reported on `err`).
  bool afterFrame(std::ostream& err) {
    const std::uint64_t frame = engine_.time().frameCount;
    if (opts_.snapshotEvery && frame % opts_.snapshotEvery == 0 && engine_.trace().on()) {
      nlohmann::json j = nlohmann::json::object();
      fillSnapshot(engine_, opts_.watch, j);
      engine_.trace().write("snapshot", j);
    }
    const bool due =
        next_ < shots_.size() && shots_[next_].time <= engine_.time().unscaledTime + kTimeSlack;
    if (fe_ && (everyFrame_ || due)) {
      fe_->draw(engine_);
      ++drawn_;
    }
    while (next_ < shots_.size() &&
           shots_[next_].time <= engine_.time().unscaledTime + kTimeSlack) {
      const Screenshot& s = shots_[next_++];
      std::string why = "nothing to draw with";
      if (!fe_ || !fe_->screenshot(s.path, &why)) {
        err << "frostline: couldn't write the screenshot " << s.path << ": " << why << "\n";
        return false;
      }
    }
    return true;
  }

  std::uint64_t framesDrawn() const { return drawn_; }

 private:
  Engine& engine_;
  const Options& opts_;
  Frontend* fe_;
  bool everyFrame_;
  std::vector<Screenshot> shots_;
  std::size_t next_ = 0;
  std::uint64_t drawn_ = 0;
};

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

// SIGINT and SIGTERM end a run of any kind after the frame in progress, as
// closing the window does: the outputs are finished and the trace's last
// line is whole. SDL would catch them itself and post a quit event that only
// a window's loop reads; it leaves a handler it finds in place, so ours is
// set before SDL starts, and the one before it is put back after the run.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStopSignal(int signal) {
  stopSignal = signal;
}

class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    // A write of the trace to a pipe, cut by the signal, would otherwise fail
    // and cut the trace it is meant to end cleanly.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The signal that asked the run to stop; 0 for none.
  static int caught() { return stopSignal; }

 private:
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

// A file the run will write, and the flag that asked for it.
struct Output {
  std::string flag, path;
};

std::vector<Output> outputsOf(const Options& o) {
  std::vector<Output> outs;
  if (!o.traceFile.empty() && o.traceFile != "-") outs.push_back({"--trace", o.traceFile});
  if (!o.recordFile.empty()) outs.push_back({"--record", o.recordFile});
  for (const Screenshot& s : o.screenshots) outs.push_back({"--screenshot", s.path});
  if (!o.autoReport.empty()) {
    outs.push_back({"--report", o.autoReport});
    outs.push_back({"--report's chart", chartPathFor(o.autoReport)});
  }
  if (o.mode == Options::Mode::CourseMap) outs.push_back({"--course-map", o.mapPath});
  return outs;
}

// One file under two names (./a and a, a link and its target, two hard
// links) is one file.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (ca == cb) return true;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// Two outputs on one file would leave only the last one written, and an
// output over a file the run reads or the player's saves would destroy it:
// both are mistakes on the command line, found before anything runs.
std::string outputClash(const Options& o, const std::string& dataDir) {
  const std::vector<Output> outs = outputsOf(o);
  std::vector<Output> kept;
  if (!dataDir.empty()) {
    kept.push_back({"the settings", (fs::path(dataDir) / Settings::kFileName).string()});
    kept.push_back({"the game services' record",
                    (fs::path(dataDir) / DesktopGameServices::kFileName).string()});
  }
  if (!o.inputFile.empty()) kept.push_back({"the input script", o.inputFile});
  if (!o.replayFile.empty()) kept.push_back({"the recording played", o.replayFile});
  for (std::size_t i = 0; i < outs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (sameFile(outs[i].path, outs[j].path))
        return outs[j].flag + " and " + outs[i].flag + " would both write " + outs[i].path;
    for (const Output& k : kept)
      if (sameFile(outs[i].path, k.path))
        return outs[i].flag + " " + outs[i].path + " would write over " + k.flag + " (" + k.path +
               ")";
  }
  return {};
}

}  // namespace

void fillSnapshot(Engine& engine, const std::vector<std::string>& watch, nlohmann::json& out) {
  SnapshotRegistry::global().fill(out);
  if (watch.empty()) return;
  nlohmann::json& w = out["watch"];
  w = nlohmann::json::object();
  for (const auto& name : watch) {
    SceneObject* o = engine.findAny(name);
    if (!o) {
      w[name] = nullptr;
      continue;
    }
    const Vec3 p = o->position(), r = o->euler(), s = o->localScale();
    nlohmann::json j = {{"active", o->activeInHierarchy()},
                        {"x", p.x},
                        {"y", p.y},
                        {"rx", r.x},
                        {"ry", r.y},
                        {"rz", r.z},
                        {"sx", s.x},
                        {"sy", s.y},
                        {"text", nullptr}};
    if (const Text* t = o->getComponent<Text>()) j["text"] = t->text();
    w[name] = std::move(j);
  }
}

int run(const Options& o, std::ostream& out, std::ostream& err) {
  registerTypes();

  const ContentSearch found = findContent(o.contentDir, runningProgram(),
                                          FROSTLINE_CONTENT_FROM_PROGRAM, FROSTLINE_CONTENT_DIR);
  if (found.dir.empty()) {
    err << "frostline: no content found; looked in";
    for (const auto& d : found.tried) err << " " << d;
    err << "\nGive its folder with --content DIR.\n";
    return 2;
  }
  const std::string& contentDir = found.dir;
  {
    // A headless run (a replay and the autoplay included), unless told
    // where, keeps no one's saves; a check or a course map keeps none at all
    // (and makes no data folder).
    const bool keepsSaves = o.mode == Options::Mode::Window || o.mode == Options::Mode::Headless;
    const bool scratchData = o.dataDir.empty() && o.mode == Options::Mode::Headless;
    std::string dataDir;
    if (keepsSaves && !scratchData && !outputsOf(o).empty())
      dataDir = o.dataDir.empty() ? Settings::defaultDataDir() : o.dataDir;
    if (const std::string clash = outputClash(o, dataDir); !clash.empty()) {
      err << "frostline: " << clash << "\nRun with --help for more information.\n";
      return 2;
    }
  }
  // A long run must not find out at its end that its report has nowhere to
  // go: each output's temporary is made, and dropped, before anything runs.
  for (const Output& output : outputsOf(o)) {
    if (output.flag == "--trace") continue;  // opened itself before the first frame
    AtomicOutput probe;
    if (!probe.open(output.path, Replacing::RegularFile)) {
      err << "frostline: can't write " << output.flag << " " << output.path << ": "
          << probe.error().text() << "\n";
      return 1;
    }
  }
  ContentDB db;
  try {
    db.load(contentDir);
  } catch (const ContentError& e) {
    err << "frostline: content error: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "frostline: content error: " << e.what() << "\n";
    return 2;
  }
  const bool headless = o.mode == Options::Mode::Headless;
  const bool drawing = !headless || !o.screenshots.empty();
  const bool mapping = o.mode == Options::Mode::CourseMap;
  // Before the pictures and courses, which take seconds to check.
  if (o.mode == Options::Mode::CheckContent) {
    try {
      game::scene_names::checkScenesOpenedByName(db);
    } catch (const ContentError& e) {
      err << "frostline: content error: " << e.what() << "\n";
      return 2;
    }
  }
  if (o.mode == Options::Mode::CheckContent || drawing || mapping) {
    std::string artError;
    if (!checkArt(db, artError)) {
      err << "frostline: content error: " << artError << "\n";
      return 2;
    }
  }
  if (o.mode == Options::Mode::CheckContent) {
    if (const int code = checkCourseContent(db, out, err)) return code;
    out << "content OK: " << db.scenes.size() << " scenes, " << db.templates.size()
        << " templates, " << db.controllers.size() << " animator controllers, " << db.sprites.size()
        << " sprites, " << db.sounds.size() << " sounds in " << contentDir << "\n";
    return 0;
  }
  if (mapping) return drawCourseMap(db, o.mapScene, o.mapLayout, o.mapCycle, o.mapPath, out, err);

  const StopSignals stopSignals;
  // Everything the run will read is checked before anything is changed.
  std::optional<Recording> replay;
  std::vector<ScriptEvent> scriptEvents;
  try {
    if (!o.replayFile.empty()) replay = loadRecording(o.replayFile);
    if (!o.inputFile.empty()) scriptEvents = loadInputScript(o.inputFile);
  } catch (const std::exception& e) {
    err << "frostline: " << e.what() << "\n";
    return 2;
  }
  // The autoplay rides from the game scene: the menus before it are no stage.
  const std::string scene = replay             ? replay->scene
                            : !o.scene.empty() ? o.scene
                            : o.autoplay       ? std::string("game")
                                               : db.firstScene;
  if (!db.scene(scene)) {
    err << "frostline: no scene named '" << scene << "' in " << contentDir << "\n";
    return 2;
  }
  const std::uint64_t frames = replay ? replay->frames.size() : o.frameCount();
  // A window has no ad network: its adverts are the in-house card. Headless
  // runs get the scripted network, ready unless told otherwise.
  const std::string ads = replay           ? replay->ads
                          : !o.ads.empty() ? o.ads
                          : headless       ? "ready"
                                           : "card";
  if (headless && !o.autoplay) {
    // Anything timed after the last frame would silently never happen.
    const double end = runEnd(o, replay ? &*replay : nullptr);
    for (const auto& s : o.screenshots)
      if (s.time > end + kTimeSlack) {
        err << "frostline: the screenshot at " << s.time << " s is after the end of the run ("
            << end << " s)\n";
        return 2;
      }
    if (!scriptEvents.empty() && scriptEvents.back().time > end + kTimeSlack) {
      const ScriptEvent& e = scriptEvents.back();
      err << "frostline: " << o.inputFile << ":" << e.line << ": the event at " << e.time
          << " s is after the end of the run (" << end << " s)\n";
      return 2;
    }
  }
  std::optional<InputScriptPlayer> script;
  if (!o.inputFile.empty()) script.emplace(std::move(scriptEvents));

  Engine engine;
  engine.setVerbose(o.verbose);
  engine.setContent(&db);
  // Without it every layer meets every other, and the pairs content keeps
  // apart (still scenery against itself) would be tested for nothing.
  engine.physics().setLayerMatrix(db.layers);
  std::uint64_t seed = 1;
  if (replay)
    seed = replay->seed;
  else if (o.seed)
    seed = *o.seed;
  else if (!headless)
    seed = std::random_device{}() ^
           std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  engine.random().reseed(seed);
  // A replay sees the screen the player had, so taps land where they did.
  const int width = replay ? replay->width : o.width;
  const int height = replay ? replay->height : o.height;
  engine.ui().setScreenSize(width, height);
  if (!o.traceFile.empty() && !engine.trace().open(o.traceFile)) {
    err << "frostline: can't write the trace to " << o.traceFile << "\n";
    return 1;
  }

  std::unique_ptr<Frontend> fe;
  // Declared after the front end, so the sound device closes while SDL is up.
  struct SoundStop {
    Engine& engine;
    ~SoundStop() { engine.audio().setBackend(nullptr); }
  };
  std::optional<SoundStop> soundStop;
  SoundStart sound;
  if (drawing) {
    std::string error;
    fe = startFrontend(engine, width, height, headless, contentDir, error);
    if (!fe) {
      err << "frostline: can't start the " << (headless ? "off-screen renderer" : "window") << ": "
          << (error.empty() ? "unknown error" : error) << "\n";
      return 1;
    }
  }
  if (!headless) {
    soundStop.emplace(SoundStop{engine});
    try {
      sound.begin(engine, contentDir, o.verbose, err);
    } catch (const std::exception& e) {
      err << "frostline: content error: " << e.what() << "\n";
      return 2;
    }
  }

  ScratchDir scratch;
  std::string dataDir = o.dataDir;
  // A headless run is a test or a tool, not the player: unless given a data
  // folder it starts from a fresh one (a replay's holds the recorded
  // settings), so it neither reads nor overwrites the player's progress.
  if (dataDir.empty() && headless) {
    std::optional<std::string> start;
    if (replay) start = replay->settingsDamaged ? std::string(kDamagedSettings) : replay->settings;
    if (!scratch.make(start)) {
      err << "frostline: can't make a scratch data folder for the headless run\n";
      return 1;
    }
    dataDir = scratch.path();
  }
  if (dataDir.empty()) dataDir = Settings::defaultDataDir();
  const bool settingsRead = engine.settings().open(dataDir);
  // For a recording's header: the settings as the game read them. A file it
  // refused (a link to some other file, a device) is not the player's
  // progress and must never be copied out; one it set aside as damaged is
  // noted, so the replay tells the player as the session did.
  std::optional<std::string> settingsAsRead;
  std::error_code settingsGone;
  if (settingsRead && fs::exists(engine.settings().filePath(), settingsGone))
    settingsAsRead = engine.settings().text();
  const bool settingsDamaged = !engine.settings().keptAs().empty();
  if (o.autoplay) {
    engine.settings().setInt("gamecycle", (o.autoFrom - 1) / 10 + 1);
    engine.settings().setInt("stageadd", (o.autoFrom - 1) % 10 + 1);
  }

  RecordWriter recorder;
  if (!o.recordFile.empty()) {
    Recording header;
    header.seed = seed;
    header.scene = scene;
    header.version = FROSTLINE_VERSION;
    header.width = engine.ui().screenWidth();
    header.height = engine.ui().screenHeight();
    header.settings = settingsAsRead;
    header.settingsDamaged = settingsDamaged;
    header.ads = ads;
    if (!recorder.open(o.recordFile, header)) {
      err << "frostline: can't write the recording to " << o.recordFile << ": " << recorder.error()
          << "\n";
      return 1;
    }
  }

  std::unique_ptr<Frontend> lazyDrawer;
  HeadlessPlatform& platform =
      installPlatform(engine, fe.get(), headless, lazyDrawer, contentDir, ads);
  // Whatever happens below, the next run (or a test) starts from a fresh
  // platform that doesn't point at this run's engine.
  struct PlatformReset {
    ~PlatformReset() { Platform::set(nullptr); }
  } platformReset;
#if FROSTLINE_HAVE_SDL
  if (fe && !headless) applyWindowChoice(engine, *fe, o.fullscreen, platform);
#endif
  // A headless run's pictures stay with its data, so tests leave none behind.
  if (headless) platform.setCacheDir((fs::path(dataDir) / "cache").string());
  const std::string services = !o.services.empty() ? o.services : headless ? "ok" : "desktop";
  if (services == "desktop")
    platform.setGameServices(std::make_unique<DesktopGameServices>(platform.answers(), dataDir));
  else {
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
  if (!engine.scenes().loadNow(scene)) {
    err << "frostline: the scene '" << scene << "' failed to load\n";
    return 2;
  }

  FrameObserver observer(engine, o, fe.get(), !headless);
  int status = 0;
  if (o.autoplay) {
    AutoplaySettings as;
    as.from = o.autoFrom;
    as.to = o.autoTo;
    as.attempts = o.autoAttempts;
    as.takeContinue = o.autoContinue;
    as.fps = o.fps;
    as.loopFor = o.autoLoopFor;
    AutoplayReport report;
    report.seed = seed;
    // A long run is sampled from before its first step to after its last.
    std::optional<LongRunSampler> sampler;
    if (o.autoLoopFor > 0) {
      sampler.emplace();
      sampler->setOtherRecords(&report.heldBytes);
      sampler->sample(engine);
      sampler->sampleRoundStart(engine);
      as.heapProbe = &heapInUse;
      as.startedAfresh = [&](int stage) {
        if (stage == o.autoFrom) sampler->roundStarts();
      };
      as.beforeStep = [&] { sampler->beforeStep(); };
    }
    as.afterFrame = [&] {
      if (sampler) sampler->afterStep(engine);
      return !platform.quitRequested() && !StopSignals::caught() && observer.afterFrame(err) &&
             !engine.trace().failed();
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const bool went = playStages(engine, as, report, &out);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.autoReport.empty()) {
      nlohmann::json j = reportObject(report);
      if (sampler) {
        j["wall_seconds"] = std::round(wall * 1000) / 1000;
        j["step_wall_seconds"] = std::round(sampler->stepSeconds() * 1000) / 1000;
        j["heap_exact"] = heapCountIsExact();
        j["samples"] = samplesJson(sampler->samples());
        j["round_starts"] = samplesJson(sampler->roundStartSamples(), false);
      }
      AtomicWriteError notWritten;
      const bool reportWritten = replaceFileAtomically(o.autoReport, j.dump(1) + "\n",
                                                       Replacing::RegularFile, &notWritten);
      const std::string art = (fs::path(contentDir) / "art").string();
      std::string why;
      char title[160];
      std::snprintf(title, sizeof title, "Long run, seed %llu: stages %d-%d for %.0f min",
                    static_cast<unsigned long long>(seed), o.autoFrom, o.autoTo,
                    o.autoLoopFor / 60);
      if (!reportWritten) {
        err << "frostline: can't write the report to " << o.autoReport << ": " << notWritten.text()
            << "\n";
        status = 1;
      } else if (!(sampler ? drawLongRunChart(sampler->samples(), sampler->roundStartSamples(),
                                              title, art, chartPathFor(o.autoReport), why)
                           : drawReportChart(report, art, chartPathFor(o.autoReport), why))) {
        err << "frostline: can't draw the report's chart: " << why << "\n";
        status = 1;
      }
    }
    if (StopSignals::caught()) {
      // Said below, with the other kinds of run.
    } else if (!went) {
      err << "frostline: the autoplay couldn't go on\n";
      status = 1;
    } else if (o.autoLoopFor > 0) {
      // A long run is about what it keeps, not what it clears: the report says.
    } else if (!report.allCleared() && status == 0) {
      err << "frostline: the autoplay didn't clear every stage from " << o.autoFrom << " to "
          << o.autoTo << "\n";
      status = 3;
    }
  } else if (replay) {
    // The recording notes the size only when it changed; held here and set
    // every frame, so that nothing else (a renderer) can put it back.
    int w = width, h = height;
    for (const RecordedFrame& f : replay->frames) {
      if (platform.quitRequested() || StopSignals::caught()) break;
      if (f.width > 0) w = f.width, h = f.height;
      engine.ui().setScreenSize(w, h);
      for (const InputEvent& e : f.inputs) engine.input().push(e);
      engine.step(f.dt);
      if (!observer.afterFrame(err) || engine.trace().failed()) {
        status = 1;
        break;
      }
    }
  } else if (headless) {
    const float dt = float(1.0 / o.fps);
    const double step = std::min(dt, Time::kMaxFrame);
    for (std::uint64_t i = 0; i < frames && !platform.quitRequested() && !StopSignals::caught();
         ++i) {
      if (script)
        script->pushDue(engine.time().unscaledTime + step, engine.input(),
                        engine.ui().canvasSize());
      // Recorded before the step: these are exactly the events it delivers.
      if (recorder.isOpen())
        recorder.frame(dt, engine.input().pending(), engine.ui().screenWidth(),
                       engine.ui().screenHeight());
      engine.step(dt);
      if (!observer.afterFrame(err) || engine.trace().failed() || recorder.failed()) {
        status = 1;
        break;
      }
    }
  } else {
    while (!platform.quitRequested() && !StopSignals::caught() && fe->pollEvents(engine)) {
      // Away from the player nothing runs: no step, no frame drawn, nothing
      // recorded; pollEvents() sleeps until the window is back. The one
      // exception is the frame that tells the game it lost the player: it
      // runs at once, with no time passing, so the game can pause on it (and
      // show that it did), and it is recorded like any other input.
      if (fe->paused()) {
        // What was shown is lost when an away window is uncovered or
        // resized; drawing it again changes nothing the game reads.
        if (fe->takeRedraw()) fe->draw(engine);
        if (engine.input().pending().empty()) continue;
        if (recorder.isOpen())
          recorder.frame(0, engine.input().pending(), engine.ui().screenWidth(),
                         engine.ui().screenHeight());
        engine.step(0);
        observer.afterFrame(err);
        continue;
      }
      const float dt = fe->frameSeconds();
      if (recorder.isOpen())
        recorder.frame(dt, engine.input().pending(), engine.ui().screenWidth(),
                       engine.ui().screenHeight());
      engine.step(dt);
      observer.afterFrame(err);
      if (o.exitAfterFirstFrame) {
        // The clock every process shares, so a launcher can subtract its own.
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        char line[64];
        std::snprintf(line, sizeof line, "first frame shown at %.6f\n", now);
        out << line << std::flush;
        break;
      }
      sound.frameShown();
    }
  }
  if (const int signal = StopSignals::caught()) {
    err << "frostline: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " at "
        << engine.time().unscaledTime << " s\n";
    // The shell's way of saying a program ended on a signal.
    if (status == 0) status = 128 + signal;
  }
  if (!recorder.close()) {
    err << "frostline: couldn't write the recording to " << o.recordFile << ": " << recorder.error()
        << "\n";
    status = 1;
  }
  if (headless && observer.framesDrawn() > 0)
    engine.log("frames drawn: " + std::to_string(observer.framesDrawn()));
  // Closed here, not by the engine's destructor, so that a write that fails
  // only when the last buffer goes out still ends the run with an error: a
  // trace cut short must never pass for a whole one.
  engine.trace().close();
  if (engine.trace().failed()) {
    err << "frostline: couldn't write all of the trace to " << o.traceFile
        << " (disk full or pipe closed?); it is incomplete\n";
    status = 1;
  }
  return status;
}

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options opts;
  if (auto code = parseOptions(argc, argv, opts, out, err)) return *code;
  return run(opts, out, err);
}

}  // namespace fl::app
