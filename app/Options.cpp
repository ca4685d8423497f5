#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>

#ifndef FROSTLINE_VERSION
#define FROSTLINE_VERSION "0.0.0"
#endif

namespace fl::app {

std::uint64_t Options::frameCount() const {
  if (frames) return *frames;
  if (seconds) {
    // 1e-9: ten seconds at 60 fps is 600 frames, not 601 from rounding.
    return static_cast<std::uint64_t>(std::ceil(*seconds * fps - 1e-9));
  }
  return 0;
}

namespace {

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
    if (a != x || b != s.size() - x - 1 || w < 16 || h < 16 || w > 8192 || h > 8192) throw 0;
  } catch (...) {
    throw UsageError{"--size: expected WIDTHxHEIGHT in pixels, like 540x960, got '" + s + "'"};
  }
}

Screenshot parseShot(const std::string& s) {
  const auto colon = s.find(':');
  Screenshot shot;
  try {
    std::size_t n = 0;
    if (colon == std::string::npos || colon + 1 >= s.size()) throw 0;
    shot.time = std::stod(s.substr(0, colon), &n);
    if (n != colon || !(shot.time >= 0)) throw 0;
  } catch (...) {
    throw UsageError{"--screenshot: expected TIME:PATH, like 2.5:shot.png, got '" + s + "'"};
  }
  shot.path = s.substr(colon + 1);
  return shot;
}

}  // namespace

std::optional<int> parseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Frostline: ride down the slope, tap to turn, dodge the zombies.", "frostline"};
  app.set_version_flag("--version", "frostline " FROSTLINE_VERSION);

  bool headless = false, check = false;
  std::string size;
  std::vector<std::string> shots;
  auto* checkOpt = app.add_flag("--check-content", check,
                                "Load and check all content, then exit (status 2 on an error)");
  auto* headlessOpt =
      app.add_flag("--headless", headless, "Run without a window or sound, at a fixed frame time");
  app.footer(
      "Examples:\n"
      "  frostline                                  play in a window\n"
      "  frostline --check-content                  check every content file\n"
      "  frostline --headless --seconds 10 --trace -\n"
      "  frostline --headless --scene game --seconds 30 --input taps.txt --trace run.jsonl\n"
      "  frostline --headless --seconds 3 --screenshot 2.5:shot.png --size 1080x1920\n"
      "  frostline --record session.rec; frostline --replay session.rec --trace -");
  app.add_option("--scene", o.scene, "Scene to start in (default: the content's first scene)");
  auto* secondsOpt =
      app.add_option("--seconds", o.seconds, "Headless: run this many seconds of game time")
          ->check(CLI::PositiveNumber);
  auto* framesOpt = app.add_option("--frames", o.frames, "Headless: run this many frames")
                        ->check(CLI::PositiveNumber);
  secondsOpt->excludes(framesOpt);
  auto* fpsOpt = app.add_option("--fps", o.fps, "Headless: frames per second (default 60)")
                     ->check(CLI::Range(1.0, 1000.0));
  auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the random numbers");
  app.add_option("--data-dir", o.dataDir, "Folder of the stored settings")
      ->default_str("~/.local/share/Frostline/Frostline/");
  app.add_option("--content", o.contentDir, "Content folder")->check(CLI::ExistingDirectory);
  auto* inputOpt = app.add_option("--input", o.inputFile, "Headless: scripted input file")
                       ->check(CLI::ExistingFile);
  app.add_option("--trace", o.traceFile, "Write the trace (JSON lines) to FILE; - for stdout");
  app.add_option("--snapshot-every", o.snapshotEvery, "Trace a snapshot every N frames")
      ->check(CLI::PositiveNumber);
  app.add_option("--watch", o.watch, "Add the object NAME to each snapshot (repeatable)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  auto* shotOpt =
      app.add_option("--screenshot", shots,
                     "Headless: draw the frame at TIME seconds into PATH (PNG; repeatable)")
          ->type_name("TIME:PATH")
          ->allow_extra_args(false);
  app.add_option("--size", size, "Logical screen size (default 540x960)")->type_name("WxH");
  auto* recordOpt = app.add_option("--record", o.recordFile,
                                   "Write the seed, frame times and input of this session to FILE");
  auto* replayOpt =
      app.add_option("--replay", o.replayFile, "Headless: play a recorded session back")
          ->check(CLI::ExistingFile);
  checkOpt->excludes(headlessOpt);
  replayOpt->excludes(recordOpt)->excludes(seedOpt)->excludes(fpsOpt)->excludes(inputOpt);
  replayOpt->excludes(secondsOpt)->excludes(framesOpt)->excludes(checkOpt);

  try {
    app.parse(argc, argv);
    if (!size.empty()) parseSize(size, o.width, o.height);
    for (const auto& s : shots) o.screenshots.push_back(parseShot(s));
    if (!o.replayFile.empty()) headless = true;
    o.mode = check ? Options::Mode::CheckContent
                   : (headless ? Options::Mode::Headless : Options::Mode::Window);
    if (o.mode != Options::Mode::Headless) {
      for (const auto* opt : {secondsOpt, framesOpt, fpsOpt, inputOpt, shotOpt})
        if (opt->count()) throw UsageError{opt->get_name() + " only applies with --headless"};
    }
    if (o.mode == Options::Mode::Headless && o.replayFile.empty() && !o.seconds && !o.frames)
      throw UsageError{"--headless needs --seconds S or --frames N (or --replay FILE)"};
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
