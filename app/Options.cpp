#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <variant>

#include "app/BuildInfo.h"
#include "app/InputScript.h"
#include "app/OptionTable.h"

#ifndef FROSTLINE_VERSION
#define FROSTLINE_VERSION "0.0.0"
#endif

namespace fl::app {

const std::vector<std::string>& adsModes() {
  // Built on the first call and kept for the rest of the run, so the reference stays good. The
  // description of --ads spells the same names out by hand: a new mode has to be added in both
  // places.
  static const std::vector<std::string> modes = {"card",      "ready",     "none",
                                                 "fail-load", "fail-show", "no-reward"};
  return modes;
}

std::uint64_t Options::frameCount() const {
  // An exact count wins over a time, though parseOptions lets only one of them be given.
  if (frames) return *frames;
  // Rounded up, so the run covers the whole time asked for: 2.5 s at 3 fps is 7.5, hence 8 frames.
  if (seconds) {
    // 1e-9: ten seconds at 60 fps is 600 frames, not 601 from rounding.
    return static_cast<std::uint64_t>(std::ceil(*seconds * fps - 1e-9));
  }
  // Neither was given, as in autoplay, a replay or a window; 0 here means no set length.
  return 0;
}

namespace {

// A rule broken that CLI11 doesn't check. The message goes without the program's name, which the
// catch in parseOptions puts in front.
struct UsageError {
  std::string message;
};

// Both numbers are written before their range is checked, so a refused size may already be in w
// and h.
void parseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  try {
    std::size_t a = 0, b = 0;
    // Throwing here lands in the same catch as stoi's own exceptions, so every bad form gets the
    // one message.
    if (x == std::string::npos) throw 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    // stoi stops quietly at the first character it can't use, so the lengths it read must cover
    // both halves. In "540px960" the x is at 4 but only 3 characters were read, so it's refused.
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
  // With the default six digits a million would print as 1e+06; twelve show it as 1000000.
  ss << std::setprecision(12) << v;
  return ss.str();
}

// A CLI11 validator returns an empty string to accept a value and the error's text to refuse it.
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) -> std::string {
        std::uint64_t v = 0;
        const char* end = s.data() + s.size();
        // from_chars takes no sign, space or exponent: "1e3" stops at the e, short of the end, and
        // is refused. A number too big for 64 bits sets r.ec, so the full range asked of --seed
        // still catches an overflow.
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

// The checks a row's value must pass, as CLI11 validators.
void addCheck(CLI::Option* opt, const OptionRow& row) {
  using Accepts = OptionRow::Accepts;
  switch (row.accepts) {
    case Accepts::ExistingDir:
      opt->check(unnamed(CLI::ExistingDirectory));
      break;
    case Accepts::ExistingFile:
      opt->check(unnamed(CLI::ExistingFile));
      break;
    case Accepts::Choice:
      opt->check(unnamed(CLI::IsMember(*row.choices)));
      break;
    case Accepts::Whole:
      opt->check(wholeNumber(row.wholeLo, row.wholeHi));
      break;
    case Accepts::Real:
      opt->check(realNumber(row.realLo, row.realLoIncluded, row.realHi));
      break;
    default:
      break;
  }
}

// One row of the table into the parser.
CLI::Option* addRow(CLI::App& app, const OptionRow& row, ParsedArgs& args) {
  if (row.accepts == OptionRow::Accepts::Help) return app.set_help_flag(row.name, row.help);
  if (row.accepts == OptionRow::Accepts::Version)
    return app.set_version_flag(row.name, versionText(), row.help);
  CLI::Option* opt = std::visit(
      [&](auto* field) -> CLI::Option* {
        using T = std::remove_pointer_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
          return app.add_flag(row.name, *field, row.help);
        } else {
          CLI::Option* o = app.add_option(row.name, *field, row.help)->type_name(row.takes);
          if constexpr (std::is_same_v<T, std::vector<std::string>>) o->allow_extra_args(false);
          return o;
        }
      },
      row.field(args));
  addCheck(opt, row);
  return opt->group(row.group);
}

// One example a line, each with what it does: help2man makes each line
// with two spaces before its words an example of its own.
constexpr const char* kExamples =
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
    "  frostline --replay session.rec --trace -   play the session back, traced";

// Flags that can't be given together: each row's flag excludes those after it.
const std::vector<std::vector<std::string>> kExclusions = {
    {"--window", "--fullscreen"},
    {"--seconds", "--frames"},
    {"--check-content", "--headless"},
    {"--ads", "--check-content"},
    {"--course-map", "--check-content", "--headless", "--replay", "--record"},
    {"--replay", "--record", "--seed", "--fps", "--input", "--seconds", "--frames",
     "--check-content", "--ads"},
};

// The parser's options by flag name, to check the combinations with.
class Given {
 public:
  void add(const std::string& name, CLI::Option* opt) { opts_[name] = opt; }
  CLI::Option* operator[](const std::string& name) const { return opts_.at(name); }
  bool operator()(const std::string& name) const { return opts_.at(name)->count() > 0; }

 private:
  std::map<std::string, CLI::Option*> opts_;
};

// --course-map SCENE:N with --cycle C and a PATH, or none of them.
void readCourseMap(ParsedArgs& a, const Given& given) {
  Options& o = a.o;
  if (!given("--course-map")) {
    if (given("--cycle")) throw UsageError{"--cycle only applies with --course-map"};
    if (given("path"))
      throw UsageError{"unexpected argument '" + o.mapPath + "' (a PATH goes with --course-map)"};
    return;
  }
  const std::string& courseMap = a.courseMap;
  const auto colon = courseMap.find(':');
  int n = 0;
  const char* begin = courseMap.c_str() + (colon == std::string::npos ? 0 : colon + 1);
  const char* end = courseMap.c_str() + courseMap.size();
  const auto r = std::from_chars(begin, end, n);
  if (colon == std::string::npos || colon == 0 || r.ec != std::errc() || r.ptr != end || n < 1 ||
      n > 10)
    throw UsageError{"--course-map: expected SCENE:N with N from 1 to 10, like st01:3, got '" +
                     courseMap + "'"};
  o.mapScene = courseMap.substr(0, colon);
  o.mapLayout = n;
  if (!given("--cycle")) throw UsageError{"--course-map needs --cycle C"};
  if (o.mapPath.empty()) throw UsageError{"--course-map needs the PATH of the PNG to write"};
  o.mode = Options::Mode::CourseMap;
}

void checkAutoplay(const Options& o, const Given& given) {
  for (const char* name :
       {"--from", "--to", "--attempts", "--report", "--continue", "--loop-for", "--hands"})
    if (given(name) && !o.autoplay)
      throw UsageError{std::string(name) + " only applies with --autoplay"};
  if (!o.autoplay) return;
  if (o.mode != Options::Mode::Headless) throw UsageError{"--autoplay needs --headless"};
  for (const char* name : {"--seconds", "--frames", "--input", "--replay", "--record"})
    if (given(name))
      throw UsageError{"--autoplay plays until it is done: it takes no " + std::string(name)};
  if (o.autoFrom > o.autoTo)
    throw UsageError{"--from " + std::to_string(o.autoFrom) + " is after --to " +
                     std::to_string(o.autoTo)};
}

void checkWindowFlags(ParsedArgs& a, const Given& given) {
  Options& o = a.o;
  for (const char* name : {"--fullscreen", "--window"})
    if (given(name) && o.mode != Options::Mode::Window)
      throw UsageError{std::string(name) + " only applies in a window"};
  if (a.fullscreen || a.window) o.fullscreen = a.fullscreen;
  if (given("--exit-after-first-frame") && o.mode != Options::Mode::Window)
    throw UsageError{"--exit-after-first-frame only applies in a window"};
}

void checkRunLength(const Options& o, const Given& given) {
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
  if (given("--snapshot-every") && !given("--trace"))
    throw UsageError{"--snapshot-every needs --trace FILE: snapshots are trace lines"};
  if (given("--watch") && !given("--snapshot-every"))
    throw UsageError{"--watch needs --snapshot-every N: watched objects appear in snapshots"};
  if (given("--watch") && !given("--trace"))
    throw UsageError{"--watch needs --trace FILE: watched objects appear in the trace"};
}

// The combinations, after CLI11 has read each flag on its own.
void checkCombinations(ParsedArgs& a, const Given& given) {
  Options& o = a.o;
  if (!a.size.empty()) parseSize(a.size, o.width, o.height);
  for (const auto& s : a.shots) o.screenshots.push_back(parseShot(s));
  if (!o.replayFile.empty()) a.headless = true;
  readCourseMap(a, given);
  if (o.mode != Options::Mode::CourseMap)
    o.mode = a.check      ? Options::Mode::CheckContent
             : a.headless ? Options::Mode::Headless
                          : Options::Mode::Window;
  if (o.mode != Options::Mode::Headless) {
    for (const char* name : {"--seconds", "--frames", "--fps", "--input", "--screenshot"})
      if (given(name)) throw UsageError{std::string(name) + " only applies with --headless"};
  }
  checkAutoplay(o, given);
  checkWindowFlags(a, given);
  checkRunLength(o, given);
}

}  // namespace

std::optional<int> parseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Frostline: ride down the slope, tap to turn, dodge the zombies.", "frostline"};
  app.formatter(std::make_shared<OneLineFormatter>());
  ParsedArgs args;
  args.o = o;
  Given given;
  for (const OptionRow& row : optionTable()) {
    CLI::Option* opt = addRow(app, row, args);
    const std::string name = row.name;
    given.add(name.substr(name.find("--") == std::string::npos ? 0 : name.find("--")), opt);
  }
  app.footer(kExamples);
  for (const auto& names : kExclusions)
    for (std::size_t i = 1; i < names.size(); ++i) given[names[0]]->excludes(given[names[i]]);
  try {
    app.parse(argc, argv);
    checkCombinations(args, given);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    return code == 0 ? 0 : 2;
  } catch (const UsageError& e) {
    err << "frostline: " << e.message << "\nRun with --help for more information.\n";
    return 2;
  }
  o = std::move(args.o);
  return std::nullopt;
}

}  // namespace fl::app
