#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/BuildInfo.h"
#include "app/InputScript.h"

#ifndef FROSTLINE_VERSION
#define FROSTLINE_VERSION "0.0.0"
#endif

namespace fl::app {

const std::vector<std::string>& adsModes() {
  static const std::vector<std::string> modes = {"card",      "ready",     "none",
                                                 "fail-load", "fail-show", "no-reward"};
  return modes;
}

std::uint64_t Options::frameCount() const {
  if (frames) return *frames;
  if (seconds) {
    // 1e-9: ten seconds at 60 fps is 600 frames, not 601 from rounding.
    return static_cast<std::uint64_t>(std::ceil(*seconds * fps - 1e-9));
  }
  return 0;
}

namespace {

// Generous, but small enough that a typo's extra digits are caught.
constexpr std::uint64_t kMaxFrames = 100'000'000;
constexpr double kMaxSeconds = 1'000'000;

struct UsageError {
  std::string message;
};

void parseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  try {
    std::size_t a = 0, b = 0;
    if (x == std::string::npos) throw 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    if (a != x || b != s.size() - x - 1 || w < kMinScreenSide || h < kMinScreenSide ||
        w > kMaxScreenSide || h > kMaxScreenSide)
      throw 0;
  } catch (...) {
    throw UsageError{"--size: expected WIDTHxHEIGHT in pixels, like 540x960, got '" + s + "'"};
  }
}

Screenshot parseShot(const std::string& s) {
  const auto colon = s.find(':');
  Screenshot shot;
  try {
    if (colon == std::string::npos || colon + 1 >= s.size()) throw 0;
    if (!parseDecimal(std::string_view(s).substr(0, colon), shot.time) || shot.time < 0) throw 0;
  } catch (...) {
    throw UsageError{"--screenshot: expected TIME:PATH, like 2.5:shot.png, got '" + s + "'"};
  }
  shot.path = s.substr(colon + 1);
  return shot;
}

// CLI11's own range checks print their bounds as doubles ("0.000000 to
// 1797693...") and take "1e3" for a frame count; ours say what was expected.
std::string formatNumber(double v) {
  std::ostringstream ss;
  ss << std::setprecision(12) << v;
  return ss.str();
}

CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) -> std::string {
        std::uint64_t v = 0;
        const char* end = s.data() + s.size();
        const auto r = std::from_chars(s.data(), end, v);
        if (s.empty() || r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
          return "expected a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + ", got '" + s + "'";
        return {};
      },
      "");
}

// `lo` itself is allowed only when `loIncluded`: "more than 0 seconds".
CLI::Validator realNumber(double lo, bool loIncluded, double hi) {
  const std::string range = loIncluded
                                ? "from " + formatNumber(lo) + " to " + formatNumber(hi)
                                : "above " + formatNumber(lo) + ", up to " + formatNumber(hi);
  return CLI::Validator(
      [lo, loIncluded, hi, range](std::string& s) -> std::string {
        double v = 0;
        const bool parsed = parseDecimal(s, v);
        if (!parsed || v > hi || v < lo || (!loIncluded && v == lo))
          return "expected a number " + range + ", got '" + s + "'";
        return {};
      },
      "");
}

// The groups of --help, in the order they are shown.
constexpr const char* kPlaying = "Playing";
constexpr const char* kHeadless = "Headless";
constexpr const char* kRecording = "Recording";

// One line a flag: its name, what it takes and what it does. CLI11's own
// lines also list exclusions, ranges and defaults, which push the description
// onto a line of its own; the descriptions and the usage errors say those in
// words. One blank line between groups.
class OneLineFormatter : public CLI::Formatter {
 public:
  OneLineFormatter() { column_width(28); }
  // "-h, --help", as GNU programs write it (and help2man reads it).
  std::string make_option_name(const CLI::Option* opt, bool positional) const override {
    std::string name = CLI::Formatter::make_option_name(opt, positional);
    for (std::size_t at = name.find(','); at != std::string::npos; at = name.find(',', at + 2))
      name.replace(at, 1, ", ");
    return name;
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return {};
    return " " + opt->get_type_name();
  }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    return CLI::Formatter::make_usage(app, std::move(name)) + "\n";
  }
  // A positional is listed in its group, beside the flag it goes with,
  // rather than in a group of its own above all the flags (where help2man
  // would take it for part of the man page's description).
  std::string make_positionals(const CLI::App*) const override { return {}; }
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    positionals_ = app->get_options([](const CLI::Option* opt) { return opt->get_positional(); });
    return CLI::Formatter::make_help(app, std::move(name), mode);
  }
  std::string make_group(std::string group, bool positional,
                         std::vector<const CLI::Option*> opts) const override {
    std::string out = group + ":\n";
    for (const CLI::Option* opt : opts) out += make_option(opt, positional);
    for (const CLI::Option* opt : positionals_)
      if (opt->get_group() == group) out += make_option(opt, true);
    return out;
  }

 private:
  mutable std::vector<const CLI::Option*> positionals_;
};

// A check with a description would add it to the help's type column
// ("DIR:DIR"); ours have none.
CLI::Validator unnamed(CLI::Validator v) {
  v.description("");
  return v;
}

std::string versionText() {
  return std::string("frostline ") + FROSTLINE_VERSION + " (commit " + buildCommit() + ")";
}

}  // namespace

std::optional<int> parseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Frostline: ride down the slope, tap to turn, dodge the zombies.", "frostline"};
  app.formatter(std::make_shared<OneLineFormatter>());
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", versionText(), "Print the version and the build's commit");

  bool headless = false, check = false;
  std::string size;
  std::vector<std::string> shots;

  app.add_option("--scene", o.scene, "Scene to start in (default: the content's first scene)")
      ->type_name("NAME")
      ->group(kPlaying);
  auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the game's random numbers")
                      ->type_name("N")
                      ->check(wholeNumber(0, std::numeric_limits<std::uint64_t>::max()))
                      ->group(kPlaying);
  app.add_option("--size", size, "Logical screen size (default 540x960)")
      ->type_name("WxH")
      ->group(kPlaying);
  app.add_option("--data-dir", o.dataDir,
                 "Where saves are kept (default ~/.local/share/Frostline/Frostline; "
                 "headless: a fresh temporary folder)")
      ->type_name("DIR")
      ->group(kPlaying);
  app.add_option("--content", o.contentDir,
                 "Content folder (default: ../share/frostline from the program)")
      ->type_name("DIR")
      ->check(unnamed(CLI::ExistingDirectory))
      ->group(kPlaying);
  app.add_flag("--verbose", o.verbose, "Write the game's debug log to stderr and the trace")
      ->group(kPlaying);
  bool fullscreenFlag = false, windowFlag = false;
  auto* fullscreenOpt = app.add_flag("--fullscreen", fullscreenFlag,
                                     "Open fullscreen (remembered for the next start)")
                            ->group(kPlaying);
  auto* windowOpt =
      app.add_flag("--window", windowFlag, "Open in a window (remembered for the next start)")
          ->group(kPlaying)
          ->excludes(fullscreenOpt);
  auto* firstFrameOpt =
      app.add_flag("--exit-after-first-frame", o.exitAfterFirstFrame,
                   "Print the monotonic time the window's first frame was shown, and quit")
          ->group(kPlaying);
  app.add_option("--services", o.services,
                 "Game services: desktop, or scripted ok, fail or offline")
      ->type_name("MODE")
      ->check(unnamed(CLI::IsMember({"ok", "fail", "offline", "desktop"})))
      ->group(kPlaying);
  auto* adsOpt = app.add_option("--ads", o.ads,
                                "Adverts: card (the in-house card), or scripted ready, none, "
                                "fail-load, fail-show or no-reward")
                     ->type_name("MODE")
                     ->check(unnamed(CLI::IsMember(adsModes())))
                     ->group(kPlaying);

  auto* headlessOpt =
      app.add_flag("--headless", headless, "Run with no window or sound, at a fixed frame time")
          ->group(kHeadless);
  auto* checkOpt = app.add_flag("--check-content", check,
                                "Check every content file and exit (status 2 on an error)")
                       ->group(kHeadless);
  auto* secondsOpt =
      app.add_option("--seconds", o.seconds, "Run for S seconds of run time, i.e. S x fps frames")
          ->type_name("S")
          ->check(realNumber(0, false, kMaxSeconds))
          ->group(kHeadless);
  auto* framesOpt = app.add_option("--frames", o.frames, "Run for N frames")
                        ->type_name("N")
                        ->check(wholeNumber(1, kMaxFrames))
                        ->group(kHeadless);
  secondsOpt->excludes(framesOpt);
  // Below 3 fps a frame would be longer than the engine's longest frame
  // (1/3 s) and the run would end before the time it was asked for.
  auto* fpsOpt = app.add_option("--fps", o.fps, "Frames per second, 3 to 1000 (default 60)")
                     ->type_name("F")
                     ->check(realNumber(3, true, 1000))
                     ->group(kHeadless);
  auto* inputOpt = app.add_option("--input", o.inputFile, "Play the scripted input in FILE")
                       ->type_name("FILE")
                       ->check(unnamed(CLI::ExistingFile))
                       ->group(kHeadless);
  auto* traceOpt =
      app.add_option("--trace", o.traceFile, "Write the trace (JSON lines) to FILE; - for stdout")
          ->type_name("FILE")
          ->group(kHeadless);
  auto* snapshotOpt = app.add_option("--snapshot-every", o.snapshotEvery,
                                     "Add a snapshot to the trace every N frames")
                          ->type_name("N")
                          ->check(wholeNumber(1, kMaxFrames))
                          ->group(kHeadless);
  auto* watchOpt =
      app.add_option("--watch", o.watch, "Show the object NAME in each snapshot (repeatable)")
          ->type_name("NAME")
          ->allow_extra_args(false)
          ->group(kHeadless);
  auto* shotOpt = app.add_option("--screenshot", shots,
                                 "Write the frame at TIME seconds to PATH as a PNG (repeatable)")
                      ->type_name("TIME:PATH")
                      ->allow_extra_args(false)
                      ->group(kHeadless);

  auto* autoOpt = app.add_flag("--autoplay", o.autoplay,
                               "With --headless: a player plays the stages, as a person would")
                      ->group(kHeadless);
  auto* fromOpt =
      app.add_option("--from", o.autoFrom, "With --autoplay: the first stage (default 1)")
          ->type_name("STAGE")
          ->check(wholeNumber(1, 100))
          ->group(kHeadless);
  auto* toOpt = app.add_option("--to", o.autoTo, "With --autoplay: the last stage (default 100)")
                    ->type_name("STAGE")
                    ->check(wholeNumber(1, 100))
                    ->group(kHeadless);
  auto* attemptsOpt =
      app.add_option("--attempts", o.autoAttempts,
                     "With --autoplay: attempts at a stage before giving up (default 5)")
          ->type_name("N")
          ->check(wholeNumber(1, 1000))
          ->group(kHeadless);
  auto* reportOpt =
      app.add_option("--report", o.autoReport,
                     "With --autoplay: write the report to FILE.json and its chart to FILE.png")
          ->type_name("FILE")
          ->group(kHeadless);
  auto* continueOpt = app.add_flag("--continue", o.autoContinue,
                                   "With --autoplay: take the continue offers (default: give up)")
                          ->group(kHeadless);
  auto* loopOpt = app.add_option("--loop-for", o.autoLoopFor,
                                 "With --autoplay: go round the stages for S seconds, sampling "
                                 "the game every minute")
                      ->type_name("S")
                      ->check(realNumber(0, false, kMaxSeconds))
                      ->group(kHeadless);

  std::string courseMap;
  auto* mapOpt = app.add_option("--course-map", courseMap,
                                "Draw layout N of the stage SCENE into the PNG path, then exit")
                     ->type_name("SCENE:N")
                     ->group(kHeadless);
  auto* cycleOpt = app.add_option("--cycle", o.mapCycle, "With --course-map: the cycle, 1 to 10")
                       ->type_name("C")
                       ->check(wholeNumber(1, 10))
                       ->group(kHeadless);
  auto* pathOpt = app.add_option("path", o.mapPath, "With --course-map: the PNG to write")
                      ->type_name("")
                      ->group(kHeadless);

  auto* recordOpt =
      app.add_option("--record", o.recordFile, "Write the seed, frame times and input to FILE")
          ->type_name("FILE")
          ->group(kRecording);
  auto* replayOpt =
      app.add_option("--replay", o.replayFile, "Play the session recorded in FILE back, headless")
          ->type_name("FILE")
          ->check(unnamed(CLI::ExistingFile))
          ->group(kRecording);

  // One example a line, each with what it does: help2man makes each line
  // with two spaces before its words an example of its own.
  app.footer(
      "Examples:\n"
      "  frostline                                  play in a window\n"
      "  frostline --check-content                  check every content file\n"
      "  frostline --course-map st01:3 --cycle 5 map.png  picture of a course\n"
      "  frostline --headless --seconds 10 --trace -  trace ten seconds of the splash\n"
      "  frostline --headless --scene game --seconds 30 --input taps.txt --trace run.jsonl"
      "  a ride with scripted taps\n"
      "  frostline --headless --autoplay --to 12 --report run.json  stages 1 to 12, played\n"
      "  frostline --headless --autoplay --from 91 --loop-for 7200 --report long.json"
      "  two hours round stages 91 to 100\n"
      "  frostline --headless --seconds 3 --screenshot 2.5:shot.png --size 1080x1920"
      "  a picture of the start\n"
      "  frostline --record session.rec             play, recording the session\n"
      "  frostline --replay session.rec --trace -   play the session back, traced");
  checkOpt->excludes(headlessOpt);
  adsOpt->excludes(checkOpt);
  mapOpt->excludes(checkOpt)->excludes(headlessOpt)->excludes(replayOpt)->excludes(recordOpt);
  replayOpt->excludes(recordOpt)->excludes(seedOpt)->excludes(fpsOpt)->excludes(inputOpt);
  replayOpt->excludes(secondsOpt)->excludes(framesOpt)->excludes(checkOpt)->excludes(adsOpt);

  try {
    app.parse(argc, argv);
    if (!size.empty()) parseSize(size, o.width, o.height);
    for (const auto& s : shots) o.screenshots.push_back(parseShot(s));
    if (!o.replayFile.empty()) headless = true;
    if (mapOpt->count()) {
      const auto colon = courseMap.find(':');
      int n = 0;
      const char* begin = courseMap.c_str() + (colon == std::string::npos ? 0 : colon + 1);
      const char* end = courseMap.c_str() + courseMap.size();
      const auto r = std::from_chars(begin, end, n);
      if (colon == std::string::npos || colon == 0 || r.ec != std::errc() || r.ptr != end ||
          n < 1 || n > 10)
        throw UsageError{"--course-map: expected SCENE:N with N from 1 to 10, like st01:3, got '" +
                         courseMap + "'"};
      o.mapScene = courseMap.substr(0, colon);
      o.mapLayout = n;
      if (!cycleOpt->count()) throw UsageError{"--course-map needs --cycle C"};
      if (o.mapPath.empty()) throw UsageError{"--course-map needs the PATH of the PNG to write"};
      o.mode = Options::Mode::CourseMap;
    } else {
      if (cycleOpt->count()) throw UsageError{"--cycle only applies with --course-map"};
      if (pathOpt->count())
        throw UsageError{"unexpected argument '" + o.mapPath + "' (a PATH goes with --course-map)"};
    }
    if (o.mode != Options::Mode::CourseMap)
      o.mode = check ? Options::Mode::CheckContent
                     : (headless ? Options::Mode::Headless : Options::Mode::Window);
    if (o.mode != Options::Mode::Headless) {
      for (const auto* opt : {secondsOpt, framesOpt, fpsOpt, inputOpt, shotOpt})
        if (opt->count()) throw UsageError{opt->get_name() + " only applies with --headless"};
    }
    for (const auto* opt : {fromOpt, toOpt, attemptsOpt, reportOpt, continueOpt, loopOpt})
      if (opt->count() && !o.autoplay)
        throw UsageError{opt->get_name() + " only applies with --autoplay"};
    if (o.autoplay) {
      if (o.mode != Options::Mode::Headless) throw UsageError{"--autoplay needs --headless"};
      for (const auto* opt : {secondsOpt, framesOpt, inputOpt, replayOpt, recordOpt})
        if (opt->count())
          throw UsageError{"--autoplay plays until it is done: it takes no " + opt->get_name()};
      if (o.autoFrom > o.autoTo)
        throw UsageError{"--from " + std::to_string(o.autoFrom) + " is after --to " +
                         std::to_string(o.autoTo)};
    }
    (void)autoOpt;
    for (const auto* opt : {fullscreenOpt, windowOpt})
      if (opt->count() && o.mode != Options::Mode::Window)
        throw UsageError{opt->get_name() + " only applies in a window"};
    if (fullscreenFlag || windowFlag) o.fullscreen = fullscreenFlag;
    if (firstFrameOpt->count() && o.mode != Options::Mode::Window)
      throw UsageError{"--exit-after-first-frame only applies in a window"};
    if (o.mode == Options::Mode::Headless && !o.autoplay && o.replayFile.empty() && !o.seconds &&
        !o.frames)
      throw UsageError{"--headless needs --seconds S or --frames N (or --replay FILE)"};
    // A run rounds up to whole frames, but a time that rounds to none would
    // run nothing and call it done.
    if (o.seconds && o.frameCount() == 0)
      throw UsageError{"--seconds " + formatNumber(*o.seconds) + " is too short for a frame at " +
                       formatNumber(o.fps) + " fps"};
    // Snapshots only exist in the trace and watches only in snapshots; either
    // alone would be a run that silently shows nothing of what was asked.
    if (snapshotOpt->count() && !traceOpt->count())
      throw UsageError{"--snapshot-every needs --trace FILE: snapshots are trace lines"};
    if (watchOpt->count() && !snapshotOpt->count())
      throw UsageError{"--watch needs --snapshot-every N: watched objects appear in snapshots"};
    if (watchOpt->count() && !traceOpt->count())
      throw UsageError{"--watch needs --trace FILE: watched objects appear in the trace"};
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    return code == 0 ? 0 : 2;
  } catch (const UsageError& e) {
    err << "frostline: " << e.message << "\nRun with --help for more information.\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace fl::app
