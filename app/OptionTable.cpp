/*
 * Holds the command line as data: one row per option, with its name, help group, help text and the
 * limits on its value. A row's field is a captureless function that, given a ParsedArgs, returns
 * the address of the member the value belongs to, so the table keeps no state of a parse. Most
 * rows point into the Options inside it (a.o); --size, --screenshot, --course-map, --headless,
 * --check-content, --fullscreen and --window point at members of ParsedArgs itself. --help and
 * --version have no field and are told apart by their accepts value.
 */
#include "app/OptionTable.h"

#include <limits>

namespace fl::app {

namespace {

// Generous, but small enough that a typo's extra digits are caught.
constexpr std::uint64_t kMaxFrames = 100'000'000;
// The top of the range for --seconds and --loop-for. Both rows leave out their lower end, 0, so a
// run of no length is out of range while a small positive time is in it. The limit on frames is
// separate: 1,000,000 seconds is 60,000,000 frames at 60 fps, but 1,000,000,000 at 1000 fps, the
// highest --fps takes, and kMaxFrames bounds only --frames and --snapshot-every.
constexpr double kMaxSeconds = 1'000'000;

// The groups of --help, in the order they are shown. The first is CLI11's
// own name for the group of --help and --version.
constexpr const char* kOptions = "Options";
// Rows name their group through these constants and not by repeated text, so a heading is changed
// in one place, and a misspelt one fails to compile instead of naming another group.
constexpr const char* kPlaying = "Playing";
// Covers more than --headless: the content check, the autoplay with its settings, and the course
// map with its `path` are listed here too. `path` has no leading dashes, which to CLI11 means a
// positional argument, so it is given by its place and not by a name.
constexpr const char* kHeadless = "Headless";
// The two rows here differ in what they accept: --replay reads its file, so the file has to exist,
// while --record names one to be written and makes no such demand.
constexpr const char* kRecording = "Recording";

using Accepts = OptionRow::Accepts;

// The --services row keeps a pointer to this list, not a copy, so the list has to live as long as
// the table does, which namespace scope gives it. The row's help text spells the same words out by
// hand: a mode added here has to be added there too, or --help won't mention it.
const std::vector<std::string> kServicesModes = {"ok", "fail", "offline", "desktop"};
// Reached through a pointer, like the list above. The help of --hands calls "perfect" the default,
// but no row carries a default value: what counts is what the member holds before the parse. The
// same goes for the other defaults the help names, such as 60 for --fps and 5 for --attempts, so a
// changed default means a changed help text as well.
const std::vector<std::string> kHandsNames = {"perfect", "human"};

// clang-format off
const std::vector<OptionRow> kRows = {
  {.name = "-h,--help", .takes = "", .group = kOptions, .help = "Print this help and exit",
   .field = nullptr, .accepts = Accepts::Help},
  {.name = "--version", .takes = "", .group = kOptions,
   .help = "Print the version and the build's commit", .field = nullptr,
   .accepts = Accepts::Version},

  {.name = "--scene", .takes = "NAME", .group = kPlaying,
   .help = "Scene to start in (default: the content's first scene)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.scene; }},
  {.name = "--seed", .takes = "N", .group = kPlaying, .help = "Seed of the game's random numbers",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.seed; },
   .accepts = Accepts::Whole, .wholeLo = 0,
   .wholeHi = std::numeric_limits<std::uint64_t>::max()},
  {.name = "--size", .takes = "WxH", .group = kPlaying,
   .help = "Logical screen size (default 540x960)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.size; }},
  {.name = "--data-dir", .takes = "DIR", .group = kPlaying,
   .help = "Where saves are kept (default ~/.local/share/Frostline/Frostline; "
           "headless: a fresh temporary folder)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.dataDir; }},
  {.name = "--content", .takes = "DIR", .group = kPlaying,
   .help = "Content folder (default: ../share/frostline from the program)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.contentDir; },
   .accepts = Accepts::ExistingDir},
  {.name = "--verbose", .takes = "", .group = kPlaying,
   .help = "Write the game's debug log to stderr and the trace",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.verbose; }},
  {.name = "--fullscreen", .takes = "", .group = kPlaying,
   .help = "Open fullscreen (remembered for the next start)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.fullscreen; }},
  {.name = "--window", .takes = "", .group = kPlaying,
   .help = "Open in a window (remembered for the next start)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.window; }},
  {.name = "--exit-after-first-frame", .takes = "", .group = kPlaying,
   .help = "Print the monotonic time the window's first frame was shown, and quit",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.exitAfterFirstFrame; }},
  {.name = "--services", .takes = "MODE", .group = kPlaying,
   .help = "Game services: desktop, or scripted ok, fail or offline",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.services; },
   .accepts = Accepts::Choice, .choices = &kServicesModes},
  {.name = "--ads", .takes = "MODE", .group = kPlaying,
   .help = "Adverts: card (the in-house card), or scripted ready, none, "
           "fail-load, fail-show or no-reward",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.ads; },
   .accepts = Accepts::Choice, .choices = &adsModes()},

  {.name = "--headless", .takes = "", .group = kHeadless,
   .help = "Run with no window or sound, at a fixed frame time",
   .field = [](ParsedArgs& a) -> OptionField { return &a.headless; }},
  {.name = "--check-content", .takes = "", .group = kHeadless,
   .help = "Check every content file and exit (status 2 on an error)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.check; }},
  {.name = "--seconds", .takes = "S", .group = kHeadless,
   .help = "Run for S seconds of run time, i.e. S x fps frames",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.seconds; },
   .accepts = Accepts::Real, .realLo = 0, .realHi = kMaxSeconds, .realLoIncluded = false},
  {.name = "--frames", .takes = "N", .group = kHeadless, .help = "Run for N frames",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.frames; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = kMaxFrames},
  // Below 3 fps a frame would be longer than the engine's longest frame
  // (1/3 s) and the run would end before the time it was asked for.
  {.name = "--fps", .takes = "F", .group = kHeadless,
   .help = "Frames per second, 3 to 1000 (default 60)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.fps; },
   .accepts = Accepts::Real, .realLo = 3, .realHi = 1000},
  {.name = "--input", .takes = "FILE", .group = kHeadless,
   .help = "Play the scripted input in FILE",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.inputFile; },
   .accepts = Accepts::ExistingFile},
  {.name = "--trace", .takes = "FILE", .group = kHeadless,
   .help = "Write the trace (JSON lines) to FILE; - for stdout",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.traceFile; }},
  {.name = "--snapshot-every", .takes = "N", .group = kHeadless,
   .help = "Add a snapshot to the trace every N frames",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.snapshotEvery; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = kMaxFrames},
  {.name = "--watch", .takes = "NAME", .group = kHeadless,
   .help = "Show the object NAME in each snapshot (repeatable)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.watch; }},
  {.name = "--screenshot", .takes = "TIME:PATH", .group = kHeadless,
   .help = "Write the frame at TIME seconds to PATH as a PNG (repeatable)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.shots; }},

  {.name = "--autoplay", .takes = "", .group = kHeadless,
   .help = "With --headless: a player plays the stages, as a person would",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoplay; }},
  {.name = "--from", .takes = "STAGE", .group = kHeadless,
   .help = "With --autoplay: the first stage (default 1)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoFrom; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = 100},
  {.name = "--to", .takes = "STAGE", .group = kHeadless,
   .help = "With --autoplay: the last stage (default 100)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoTo; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = 100},
  {.name = "--attempts", .takes = "N", .group = kHeadless,
   .help = "With --autoplay: attempts at a stage before giving up (default 5)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoAttempts; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = 1000},
  {.name = "--report", .takes = "FILE", .group = kHeadless,
   .help = "With --autoplay: write the report to FILE.json and its chart to FILE.png",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoReport; }},
  {.name = "--continue", .takes = "", .group = kHeadless,
   .help = "With --autoplay: take the continue offers (default: give up)",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoContinue; }},
  {.name = "--loop-for", .takes = "S", .group = kHeadless,
   .help = "With --autoplay: go round the stages for S seconds, sampling the game every minute",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoLoopFor; },
   .accepts = Accepts::Real, .realLo = 0, .realHi = kMaxSeconds, .realLoIncluded = false},
  {.name = "--hands", .takes = "HANDS", .group = kHeadless,
   .help = "With --autoplay: perfect (default) or human hands",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.autoHands; },
   .accepts = Accepts::Choice, .choices = &kHandsNames},

  {.name = "--course-map", .takes = "SCENE:N", .group = kHeadless,
   .help = "Draw layout N of the stage SCENE into the PNG path, then exit",
   .field = [](ParsedArgs& a) -> OptionField { return &a.courseMap; }},
  {.name = "--cycle", .takes = "C", .group = kHeadless,
   .help = "With --course-map: the cycle, 1 to 10",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.mapCycle; },
   .accepts = Accepts::Whole, .wholeLo = 1, .wholeHi = 10},
  {.name = "path", .takes = "", .group = kHeadless, .help = "With --course-map: the PNG to write",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.mapPath; }},

  {.name = "--record", .takes = "FILE", .group = kRecording,
   .help = "Write the seed, frame times and input to FILE",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.recordFile; }},
  {.name = "--replay", .takes = "FILE", .group = kRecording,
   .help = "Play the session recorded in FILE back, headless",
   .field = [](ParsedArgs& a) -> OptionField { return &a.o.replayFile; },
   .accepts = Accepts::ExistingFile},
};
// clang-format on

}  // namespace

// Hands out a view of kRows, not a copy; it stays valid while the program runs because the table
// is const and has static storage. The rows are built during start-up, so a static initialiser in
// another source file must not call this: it could run first and find no rows yet.
std::span<const OptionRow> optionTable() {
  return kRows;
}

}  // namespace fl::app
