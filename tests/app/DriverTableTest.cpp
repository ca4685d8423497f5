#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Drivers.h"
#include "app/Options.h"

namespace fl::app {
namespace {

// An existing file stands in for a recording: choosing reads no file.
const std::string kSomeFile = std::string(FROSTLINE_TEST_DIR) + "/app/fixtures/keys_to_a_clear.txt";

const Driver& chosenFor(std::vector<std::string> args) {
  args.insert(args.begin(), "frostline");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  static Options opts;  // the driver is returned by reference into a static table
  opts = Options{};
  std::ostringstream out, err;
  const auto code = parseOptions(int(argv.size()), argv.data(), opts, out, err);
  EXPECT_FALSE(code) << err.str();
  return driverFor(opts);
}

// Each kind of run has its row, chosen by the flags that ask for it even
// where a row before or after it would take them too (a replay and an
// autoplay are headless runs).
TEST(DriverTable, EachCommandLineRunsItsOwnKindOfRun) {
  const struct {
    std::vector<std::string> args;
    const char* driver;
  } cases[] = {
      {{}, "window"},
      {{"--fullscreen", "--seed", "3"}, "window"},
      {{"--headless", "--seconds", "1"}, "headless"},
      {{"--headless", "--frames", "3", "--trace", "-"}, "headless"},
      {{"--replay", kSomeFile}, "replay"},
      {{"--headless", "--replay", kSomeFile}, "replay"},
      {{"--headless", "--autoplay", "--to", "3"}, "autoplay"},
      {{"--check-content"}, "check-content"},
      {{"--course-map", "st01:3", "--cycle", "2", "map.png"}, "course-map"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    const Driver& d = chosenFor(c.args);
    EXPECT_STREQ(d.name, c.driver)
        << c.args.size() << " args, first '" << (c.args.empty() ? "" : c.args[0]) << "'";
    seen.insert(d.name);
  }
  for (const Driver& d : drivers()) EXPECT_TRUE(seen.count(d.name)) << d.name << " is never chosen";
}

}  // namespace
}  // namespace fl::app
