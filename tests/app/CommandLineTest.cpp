/*
 * Runs command lines through parseOptions() in memory and checks the options, exit code and text
 * that come back. The tests go through the parse() helper, except the frame count test, which sets
 * Options directly. The help tests read the --help text line by line and compare it with expected
 * groups or with optionTable(), and the range test builds its bad values from that same table. The
 * last test also feeds the input script parser, so that times are held to one grammar.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/OptionTable.h"
#include "app/Options.h"

namespace fl::app {
namespace {

// `code` is empty when the line was accepted and the run may go on; otherwise it is the exit code,
// 0 after --help or --version and 2 for a usage error. Comparing the optional with a number fails
// when it is empty, so EXPECT_EQ(p.code, 2) also catches a bad line that was accepted.
struct Parsed {
  std::optional<int> code;
  Options opts;
  std::string out, err;
};

// Puts the program's name in front as argv[0], so tests list only the arguments. Each call starts
// from a fresh Options, so whatever a test leaves out shows its default.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "frostline");
  Parsed p;
  std::ostringstream out, err;
  p.code = parseOptions(int(args.size()), args.data(), p.opts, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, HeadlessOptionsAreRead) {
  const Parsed p = parse({"--headless",
                          "--scene",
                          "game",
                          "--seconds",
                          "2.5",
                          "--fps",
                          "30",
                          "--seed",
                          "7",
                          "--watch",
                          "Skier",
                          "--watch",
                          "Gift Count",
                          "--screenshot",
                          "1.5:a.png",
                          "--screenshot",
                          "2:dir/b:c.png",
                          "--size",
                          "1080x1920",
                          "--snapshot-every",
                          "10",
                          "--trace",
                          "-"});
  ASSERT_FALSE(p.code) << p.err;
  EXPECT_EQ(p.opts.mode, Options::Mode::Headless);
  EXPECT_EQ(p.opts.scene, "game");
  // 2.5 seconds at 30 fps make 75 frames.
  EXPECT_EQ(p.opts.frameCount(), 75u);
  EXPECT_EQ(p.opts.seed, 7u);
  // A repeated flag adds to the list in the order given, and a name may contain a space.
  EXPECT_EQ(p.opts.watch, (std::vector<std::string>{"Skier", "Gift Count"}));
  ASSERT_EQ(p.opts.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(p.opts.screenshots[0].time, 1.5);
  // Only the first colon parts the time from the path: "2:dir/b:c.png" is time 2 and path
  // "dir/b:c.png".
  EXPECT_EQ(p.opts.screenshots[1].path, "dir/b:c.png");
  EXPECT_EQ(p.opts.width, 1080);
  EXPECT_EQ(p.opts.height, 1920);
  EXPECT_EQ(p.opts.snapshotEvery, 10u);
  EXPECT_EQ(p.opts.ads, "") << "the run picks its network";
  EXPECT_EQ(parse({"--headless", "--frames", "3", "--ads", "fail-show"}).opts.ads, "fail-show");
}

// Unset, the window opens as it was last left; either flag chooses.
TEST(CommandLine, FullscreenOrWindowIsAChoiceOnlyWhenGiven) {
  // `fullscreen` has three states, and "not given" must stay distinct from false, or a plain start
  // would look like a request for a window.
  EXPECT_EQ(parse({}).opts.fullscreen, std::nullopt);
  EXPECT_EQ(parse({"--fullscreen"}).opts.fullscreen, true);
  EXPECT_EQ(parse({"--window"}).opts.fullscreen, false);
  EXPECT_EQ(parse({"--window"}).opts.mode, Options::Mode::Window);
}

TEST(CommandLine, AutoplayNeedsNoRunLengthAndDefaultsToEveryStageFiveTimes) {
  const Parsed bare = parse({"--headless", "--autoplay"});
  // Accepted with neither --seconds nor --frames, although a plain headless run is refused without
  // a length.
  ASSERT_FALSE(bare.code) << bare.err;
  EXPECT_TRUE(bare.opts.autoplay);
  EXPECT_EQ(bare.opts.autoFrom, 1);
  EXPECT_EQ(bare.opts.autoTo, 100);
  EXPECT_EQ(bare.opts.autoAttempts, 5);
  EXPECT_FALSE(bare.opts.autoContinue);
  const Parsed p = parse({"--headless", "--autoplay", "--from", "3", "--to", "7", "--attempts", "2",
                          "--report", "r.json", "--continue"});
  ASSERT_FALSE(p.code) << p.err;
  EXPECT_EQ(p.opts.autoFrom, 3);
  EXPECT_EQ(p.opts.autoTo, 7);
  EXPECT_EQ(p.opts.autoAttempts, 2);
  EXPECT_EQ(p.opts.autoReport, "r.json");
  EXPECT_TRUE(p.opts.autoContinue);
  EXPECT_EQ(p.opts.autoLoopFor, 0) << "the stages once, unless asked";
  EXPECT_EQ(parse({"--headless", "--autoplay", "--loop-for", "7200"}).opts.autoLoopFor, 7200);
  EXPECT_EQ(bare.opts.autoHands, "perfect");
  EXPECT_EQ(parse({"--headless", "--autoplay", "--hands", "human"}).opts.autoHands, "human");
}

// The first two counts rely on the default of 60 fps: 10 s are 600 frames, and 0.01 s, only 0.6 of
// a frame, still counts as one. A third of a second at 30 fps must give 10, so a rounding error in
// the product must not add an eleventh frame.
TEST(CommandLine, SecondsBecomeWholeFramesWithoutAnExtraOne) {
  Options o;
  o.seconds = 10;
  EXPECT_EQ(o.frameCount(), 600u);
  o.seconds = 0.01;
  EXPECT_EQ(o.frameCount(), 1u);
  o.fps = 30;
  o.seconds = 1.0 / 3;
  EXPECT_EQ(o.frameCount(), 10u);
}

// Checks acceptance only, not the values stored. 18446744073709551615 is the largest 64-bit seed,
// and 0.001 s is a mere 0.06 of a frame at 60 fps yet long enough. The last case needs its flags
// together, since --watch is refused without --snapshot-every and that without --trace.
TEST(CommandLine, NumbersAtTheEndsOfTheirRangesAreTaken) {
  const struct {
    std::vector<const char*> args;
  } cases[] = {
      {{"--headless", "--frames", "1", "--fps", "3"}},
      {{"--headless", "--frames", "100000000", "--fps", "1000"}},
      {{"--headless", "--seconds", "0.001", "--seed", "18446744073709551615"}},
      {{"--headless", "--frames", "1", "--seed", "0", "--trace", "-", "--snapshot-every", "1",
        "--watch", "Skier"}},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_FALSE(p.code) << p.err;
  }
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* flag :
       {"--headless", "--input", "--trace", "--replay", "--screenshot", "--verbose"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.code, 0);
  // regex_match must cover the whole output, final newline included. The commit is twelve hex
  // digits, with "-dirty" allowed after them, or the word "unknown" alone.
  EXPECT_TRUE(std::regex_match(
      version.out,
      std::regex(R"(frostline \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}(-dirty)?|unknown)\)\n)")))
      << version.out;
}

// Every flag on one line of its group: the name, what it takes, then its
// description after a gap, never wrapped onto a line of its own.
TEST(CommandLine, HelpGroupsTheFlagsOneLineEach) {
  const Parsed help = parse({"--help"});
  ASSERT_EQ(help.code, 0);
  std::istringstream lines(help.out);
  std::map<std::string, std::string> groupOf;
  std::string group;
  const std::regex heading(R"(([A-Z][a-z]+):)");
  // A flag ("--seed N", "-h, --help") or a positional argument ("path").
  const std::regex option(R"(  (-[-a-z]+(, --[-a-z]+)?|[a-z]+)( [A-Z:x]+)? {2,}\S.*)");
  // Stops at "Examples:", which would otherwise match the heading pattern and start a group of its
  // own.
  for (std::string line; std::getline(lines, line) && line != "Examples:";) {
    std::smatch m;
    if (std::regex_match(line, m, heading)) {
      group = m[1];
    } else if (std::regex_match(line, m, option)) {
      EXPECT_FALSE(group.empty()) << line;
      // The key is the flag as printed, without what it takes: "--seed N" is stored as "--seed",
      // but "-h, --help" stays whole.
      groupOf[m[1]] = group;
    } else {
      // Only blank lines and the two introductory ones may match neither pattern, so a description
      // wrapped onto its own line fails here.
      EXPECT_TRUE(line.empty() || line.rfind("Usage: ", 0) == 0 ||
                  line.rfind("Frostline: ", 0) == 0)
          << "not a flag on one line: '" << line << "'";
    }
  }
  const std::pair<const char*, const char*> expected[] = {
      {"--scene", "Playing"},    {"--seed", "Playing"},      {"--data-dir", "Playing"},
      {"--verbose", "Playing"},  {"--headless", "Headless"}, {"--check-content", "Headless"},
      {"--seconds", "Headless"}, {"--trace", "Headless"},    {"--screenshot", "Headless"},
      {"--record", "Recording"}, {"--replay", "Recording"},  {"-h, --help", "Options"},
  };
  // A flag that help doesn't list gives an empty group from operator[], which fails the
  // comparison.
  for (const auto& [flag, want] : expected) EXPECT_EQ(groupOf[flag], want) << flag;
}

// --help is the table, row for row: each flag under its group with what it
// takes and its help text, and no flag that isn't a row. The man page is
// made from --help, so it lists the same.
TEST(CommandLine, HelpListsEveryRowOfTheOptionTable) {
  const Parsed help = parse({"--help"});
  ASSERT_EQ(help.code, 0);
  std::map<std::string, std::string> lineOf, groupOf;
  std::istringstream lines(help.out);
  std::string group;
  const std::regex flag(R"(  ((-[-a-z]+)(, (--[-a-z]+))?|[a-z]+)\b.*)");
  for (std::string line; std::getline(lines, line) && line != "Examples:";) {
    std::smatch m;
    if (!line.empty() && line.back() == ':' && line[0] != ' ')
      group = line.substr(0, line.size() - 1);
    if (!std::regex_match(line, m, flag)) continue;
    // The table writes two spellings without a space, so "-h, --help" in the help text becomes the
    // key "-h,--help". A flag with one spelling, or a positional argument, is its own key.
    const std::string name = m[4].matched ? m[2].str() + "," + m[4].str() : m[1].str();
    lineOf[name] = line;
    groupOf[name] = group;
  }
  for (const OptionRow& row : optionTable()) {
    const std::string name = row.name;
    ASSERT_TRUE(lineOf.count(name)) << name << " is not in --help";
    std::string shown = name;
    // Puts back the space that help prints after the comma, to rebuild the start of the line.
    if (const auto comma = shown.find(','); comma != std::string::npos)
      shown.insert(comma + 1, " ");
    if (*row.takes) shown += std::string(" ") + row.takes;
    // The name and what it takes, then the gap before the help.
    EXPECT_EQ(lineOf[name].rfind("  " + shown + "  ", 0), 0u) << lineOf[name];
    // The row's help text must stand unbroken on the same line as its flag.
    EXPECT_NE(lineOf[name].find(row.help), std::string::npos) << lineOf[name];
    EXPECT_EQ(groupOf[name], row.group) << name;
    // What is left after the loop are help lines without a row. Erasing also makes a second row of
    // the same name fail the ASSERT above.
    lineOf.erase(name);
  }
  for (const auto& [name, line] : lineOf) ADD_FAILURE() << "not a row of the table: " << line;
}

// Each row's range is the parser's: the first value past either end is
// refused with the row's own bounds.
TEST(CommandLine, EachRowsRangeIsWhatTheParserAccepts) {
  for (const OptionRow& row : optionTable()) {
    if (row.accepts != OptionRow::Accepts::Whole && row.accepts != OptionRow::Accepts::Real)
      continue;
    const bool whole = row.accepts == OptionRow::Accepts::Whole;
    // A whole range starting at 1 is tried with 0. The ends of the 64-bit range are spelled out as
    // text, since no uint64_t holds the number past them. For a real range, an included bound of 3
    // is tried with 2.5, while an excluded bound is itself the first value refused.
    const std::string below = whole ? (row.wholeLo == 0 ? "-1" : std::to_string(row.wholeLo - 1))
                                    : (row.realLoIncluded ? std::to_string(row.realLo - 0.5)
                                                          : std::to_string(row.realLo));
    // Doubling passes the upper bound only while that bound is positive: 1000 is tried as 2000.
    const std::string above = whole ? (row.wholeHi == UINT64_MAX ? "18446744073709551616"
                                                                 : std::to_string(row.wholeHi + 1))
                                    : std::to_string(row.realHi * 2);
    for (const std::string& value : {below, above}) {
      // The flag goes in alone, without --headless or others it may depend on, so the range error
      // must be reported even when those are missing.
      const Parsed p = parse({row.name, value.c_str()});
      EXPECT_EQ(p.code, 2) << row.name << " " << value;
      EXPECT_NE(p.err.find(std::string(row.name) + ": expected"), std::string::npos)
          << row.name << " " << value << ": " << p.err;
    }
  }
}

TEST(CommandLine, MistakesAreUsageErrorsThatSayWhatIsWrong) {
  // `says` is a fragment the error text must contain, not the whole message. Some fragments name a
  // flag absent from the line, as a bare --headless must point to --seconds. The shortest times
  // are refused by frame count: 1e-11 s at 50 fps is 5e-10 of a frame.
  const struct {
    std::vector<const char*> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--headless"}, "--seconds"},
      {{"--headless", "--seconds", "1", "--frames", "3"}, "excludes"},
      {{"--headless", "--frames", "0"}, "frames"},
      {{"--headless", "--frames", "3", "--size", "big"}, "--size"},
      {{"--headless", "--frames", "3", "--size", "540x"}, "--size"},
      {{"--headless", "--frames", "3", "--screenshot", "a.png"}, "TIME:PATH"},
      {{"--headless", "--frames", "3", "--screenshot", "-1:a.png"}, "TIME:PATH"},
      {{"--seconds", "3"}, "--headless"},
      {{"--headless", "--frames", "3", "--fps", "0"}, "fps"},
      // Below 3 fps a frame outlasts the engine's longest step.
      {{"--headless", "--frames", "3", "--fps", "2.9"}, "--fps: expected a number from 3 to 1000"},
      {{"--headless", "--frames", "3", "--fps", "1001"}, "from 3 to 1000"},
      {{"--headless", "--frames", "3", "--fps", "nan"}, "--fps"},
      {{"--check-content", "--headless"}, "excludes"},
      {{"--headless", "--frames", "3", "--ads", "maybe"}, "--ads"},
      {{"--check-content", "--ads", "none"}, "excludes"},
      {{"--headless", "--frames", "3", "--seed", "x"}, "--seed: expected a whole number"},
      {{"--headless", "--frames", "3", "--seed", "-1"}, "--seed: expected a whole number"},
      // Numbers are read whole, and their ranges are stated as people write them.
      {{"--headless", "--frames", "abc"}, "--frames: expected a whole number from 1 to 100000000"},
      {{"--headless", "--frames", "2.5"}, "whole number"},
      {{"--headless", "--frames", "1e3"}, "whole number"},
      {{"--headless", "--frames", "100000001"}, "to 100000000, got '100000001'"},
      {{"--headless", "--seconds", "0"}, "--seconds: expected a number above 0"},
      {{"--headless", "--seconds", "soon"}, "--seconds"},
      {{"--headless", "--seconds", "1e-300"}, "--seconds 1e-300 is too short for a frame"},
      {{"--headless", "--seconds", "1e-11", "--fps", "50"}, "too short for a frame at 50 fps"},
      {{"--headless", "--frames", "3", "--trace", "-", "--snapshot-every", "0"},
       "--snapshot-every"},
      // Options that would only show in something not asked for.
      {{"--headless", "--frames", "3", "--snapshot-every", "1"}, "--snapshot-every needs --trace"},
      {{"--headless", "--frames", "3", "--watch", "Skier"}, "--watch needs --snapshot-every"},
      {{"--headless", "--frames", "3", "--trace", "-", "--watch", "Skier"},
       "--watch needs --snapshot-every"},
      {{"--headless", "--frames", "3", "--exit-after-first-frame"},
       "--exit-after-first-frame only applies in a window"},
      {{"--headless", "--frames", "3", "--fullscreen"}, "--fullscreen only applies in a window"},
      {{"--check-content", "--window"}, "--window only applies in a window"},
      {{"--fullscreen", "--window"}, "excludes"},
      // The autoplay's own options, and what it plays without.
      {{"--autoplay"}, "--autoplay needs --headless"},
      {{"--headless", "--frames", "3", "--to", "12"}, "--to only applies with --autoplay"},
      {{"--headless", "--autoplay", "--seconds", "3"}, "it takes no --seconds"},
      {{"--headless", "--autoplay", "--from", "12", "--to", "3"}, "--from 12 is after --to 3"},
      {{"--headless", "--autoplay", "--to", "101"}, "--to: expected a whole number from 1 to 100"},
      {{"--headless", "--autoplay", "--attempts", "0"}, "--attempts"},
      {{"--headless", "--frames", "3", "--loop-for", "60"},
       "--loop-for only applies with --autoplay"},
      {{"--headless", "--autoplay", "--loop-for", "0"}, "--loop-for: expected a number above 0"},
      {{"--headless", "--frames", "3", "--hands", "human"}, "--hands only applies with --autoplay"},
      {{"--headless", "--autoplay", "--hands", "robot"}, "--hands"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // Names the command line in any failure below, since the loop gives every case the same source
    // line.
    SCOPED_TRACE(line);
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
  }
}

// A time is a time wherever it is written: a script's line, --seconds and a
// screenshot's TIME take the same forms and refuse the same ones.
TEST(CommandLine, TimesReadAsInputScriptsReadThem) {
  // The refused forms include ones C's strtod would take, such as hexadecimal, "inf" and "nan", as
  // well as 1e999, which overflows a double. A decimal comma, a unit and an empty text are refused
  // too.
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"2.5", true},  {"+3", true},     {"4e0", true},  {".5", true},
      {"0x2", false}, {"0x1p1", false}, {"inf", false}, {"nan", false},
      {"2,5", false}, {"1e999", false}, {"2s", false},  {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    bool inScript = true;
    try {
      // The script parser reports a bad line by throwing, unlike parseOptions(), which returns a
      // code. With an empty text the line is just " tap", an action without a time.
      parseInputScript(std::string(c.text) + " tap\n");
    } catch (const InputScriptError&) {
      inScript = false;
    }
    EXPECT_EQ(inScript, c.taken) << "in a script";
    const Parsed seconds = parse({"--headless", "--seconds", c.text});
    EXPECT_EQ(!seconds.code, c.taken) << "--seconds: " << seconds.err;
    const std::string shot = std::string(c.text) + ":a.png";
    // The run of 5 seconds outlasts the latest time taken here, 4e0, so each accepted screenshot
    // falls within it.
    const Parsed screenshot = parse({"--headless", "--seconds", "5", "--screenshot", shot.c_str()});
    EXPECT_EQ(!screenshot.code, c.taken) << "--screenshot: " << screenshot.err;
    // An accepted line has no code and passes through value_or; a refused one must carry exactly
    // 2, the usage error, and no other exit code.
    EXPECT_EQ(seconds.code.value_or(2), 2);
    EXPECT_EQ(screenshot.code.value_or(2), 2);
  }
}

}  // namespace
}  // namespace fl::app
