#pragma once
// What the command line asked for. parseOptions() fills it from argv with
// CLI11 and checks the combinations; run() (Runner.h) carries it out.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fl::app {

/// Window and picture sizes, in pixels, accepted from the command line and
/// from recordings alike.
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;

struct Screenshot {
  double time = 0;  ///< seconds since the run started
  std::string path;
};

struct Options {
  enum class Mode { Window, Headless, CheckContent, CourseMap };
  Mode mode = Mode::Window;

  std::string scene;       ///< empty: the content's first scene
  std::string contentDir;  ///< empty: the installed content, else the source tree (ContentDir.h)
  std::string dataDir;     ///< empty: Settings::defaultDataDir()
  std::optional<std::uint64_t> seed;
  double fps = 60;
  std::optional<double> seconds;
  std::optional<std::uint64_t> frames;
  int width = 540, height = 960;

  std::string inputFile;
  std::string traceFile;
  std::uint64_t snapshotEvery = 0;
  std::vector<std::string> watch;
  std::vector<Screenshot> screenshots;
  std::string recordFile;
  std::string replayFile;
  bool verbose = false;  ///< the engine's debug log to stderr and the trace
  /// Window only: print the monotonic time the first frame was presented,
  /// then quit (bench_coldstart times the start with it).
  bool exitAfterFirstFrame = false;
  /// Window only: --fullscreen (true) or --window (false); unset, the
  /// window opens as the player last left it.
  std::optional<bool> fullscreen;
  /// The game services: "ok", "fail" or "offline" (scripted), "desktop" (the
  /// player's own record in the data folder); empty: desktop in a window,
  /// ok headless.
  std::string services;
  /// The ad network: "card" (the in-house card), or a scripted one: "ready",
  /// "none", "fail-load", "fail-show", "no-reward". Empty: "card" in a
  /// window, "ready" headless, what was recorded for a replay.
  std::string ads;

  // --autoplay [--from S] [--to S] [--attempts N] [--report FILE] [--continue]
  //            [--loop-for S] [--hands perfect|human]
  bool autoplay = false;
  int autoFrom = 1, autoTo = 100, autoAttempts = 5;
  std::string autoReport;
  bool autoContinue = false;
  double autoLoopFor = 0;             ///< run seconds of the long run; 0: the stages once
  std::string autoHands = "perfect";  ///< "perfect" or "human"

  // --course-map SCENE:N --cycle C PATH
  std::string mapScene;
  int mapLayout = 0;
  int mapCycle = 0;
  std::string mapPath;

  /// Frames a headless run steps (from --frames, or --seconds at --fps).
  std::uint64_t frameCount() const;
};

/// The values of --ads: "card" and the scripted network's modes.
const std::vector<std::string>& adsModes();

/// Parses the command line. Returns an exit code when the program should stop
/// now: 0 after --help or --version (printed to `out`), 2 for a usage error
/// (explained on `err`). nullopt: go on and run.
std::optional<int> parseOptions(int argc, const char* const* argv, Options& opts, std::ostream& out,
                                std::ostream& err);

}  // namespace fl::app
