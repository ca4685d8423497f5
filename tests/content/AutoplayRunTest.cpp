// The autoplay player on the real game: the first twelve stages, one seed,
// through the program's own command line, as CI runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/HeadlessRide.h"
#include "tests/support/ScratchFolder.h"

// A build without SDL draws no chart: the run says so and fails, its report
// written all the same.
#if FROSTLINE_HAVE_SDL
constexpr bool kDrawsCharts = true;
#else
constexpr bool kDrawsCharts = false;
#endif

namespace fl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(Autoplay, ClearsStagesOneToTwelveByTapsAndButtonsAlone) {
  const fl::test::ScratchFolder dir{"autoplay"};
  fs::create_directories(dir / "data");
  const std::string report = (dir / "run.json").string(), trace = (dir / "trace.jsonl").string(),
                    data = (dir / "data").string();
  std::vector<std::string> args = {
      "frostline", "--headless", "--autoplay", "--to",      "12",
      "--seed",    "1",          "--report",   report,      "--trace",
      trace,       "--data-dir", data,         "--content", FROSTLINE_CONTENT_DIR};
  std::string err;
  const int code = test::runProgram(args, err);

  std::ifstream rf(report);
  ASSERT_TRUE(rf) << err;
  const json r = json::parse(rf);
  std::set<std::string> inputs;
  int taps = 0;
  // The panels pop in from nothing; a button is tapped only once drawn and
  // read: the clear panel shows from 1.2 s after the clear, read for 0.6 s.
  double clearedAt = -1, soonestNext = 1e9;
  std::ifstream tf(trace);
  for (std::string l; std::getline(tf, l);) {
    const json j = json::parse(l);
    if (j["event"] == "state" && j["value"] == 9) clearedAt = j["time"].get<double>();
    if (j["event"] != "input") continue;
    const std::string kind = j["kind"], target = j.value("target", "");
    if (kind == "tap" && target == "TapArea") {
      ++taps;
      continue;
    }
    inputs.insert(kind + " " + target);
    if (target == "ButtonNext" && clearedAt >= 0)
      soonestNext = std::min(soonestNext, j["time"].get<double>() - clearedAt);
  }
  std::ifstream png(dir / "run.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  std::ifstream settings(dir / "data" / "settings.txt");
  std::stringstream saved;
  saved << settings.rdbuf();

  EXPECT_EQ(code, kDrawsCharts ? 0 : 1) << err;
  EXPECT_TRUE(r["all_cleared"].get<bool>());
  ASSERT_EQ(r["stages"].size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    const json& s = r["stages"][i];
    EXPECT_EQ(s["stage"], int(i) + 1);
    EXPECT_TRUE(s["cleared"].get<bool>()) << s.dump();
    EXPECT_LE(s["attempts"].get<int>(), 5) << s.dump();
    EXPECT_GT(s["seconds"].get<double>(), 20.0) << s.dump();
    EXPECT_GE(s["gifts"].get<int>(), 3) << s.dump();  // the first cycle's goal
    EXPECT_EQ(s["attempt_log"].size(), s["attempts"].get<std::size_t>());
  }
  // It played by tapping the slope and tapping the panels' buttons where
  // they are drawn, through the hit test, nothing else.
  EXPECT_GT(taps, 12);
  for (const auto& i : inputs)
    EXPECT_TRUE(i == "tap ButtonGo" || i == "tap ButtonNext" || i == "tap ButtonRetry" ||
                i == "tap ButtonLater" || i == "tap ButtonGiveUp")
        << i;
  EXPECT_TRUE(inputs.count("tap ButtonGo") && inputs.count("tap ButtonNext"));
  EXPECT_GE(soonestNext, 1.8);
  if (kDrawsCharts)
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  else
    EXPECT_NE(err.find("no SDL"), std::string::npos) << err;
  // The game itself stored the progress: the thirteenth stage is next.
  EXPECT_NE(saved.str().find("gamecycle=2"), std::string::npos) << saved.str();
  EXPECT_NE(saved.str().find("stageadd=3"), std::string::npos) << saved.str();
}

// Three minutes of the first stage round and round: the stage is cleared,
// started afresh and cleared again, and every minute the engine is sampled.
TEST(Autoplay, ALongRunGoesRoundTheStagesAndSamplesEveryMinute) {
  const fl::test::ScratchFolder dir{"longrun"};
  const std::string report = (dir / "long.json").string();
  std::vector<std::string> args = {
      "frostline", "--headless", "--autoplay",         "--to", "1",
      "--seed",    "1",          "--loop-for",         "180",  "--report",
      report,      "--content",  FROSTLINE_CONTENT_DIR};
  std::string err;
  const int code = test::runProgram(args, err);
  std::ifstream rf(report);
  ASSERT_TRUE(rf) << err;
  const json r = json::parse(rf);
  const bool chart = fs::exists(dir / "long.png");

  EXPECT_EQ(code, kDrawsCharts ? 0 : 1) << err;
  EXPECT_EQ(chart, kDrawsCharts);
  EXPECT_EQ(r["loop_for"], 180);
  // Each clear starts the stage afresh: separate plays, all of stage 1.
  EXPECT_GE(r["rounds"].get<int>(), 3);
  int cleared = 0;
  for (const json& s : r["stages"]) {
    EXPECT_EQ(s["stage"], 1) << s.dump();
    EXPECT_LE(s["attempts"].get<int>(), 5) << s.dump();
    cleared += s["cleared"].get<bool>();
  }
  EXPECT_GE(cleared, r["rounds"].get<int>());

  // A sample at the start and one a minute, each with what was asked for.
  const json& samples = r["samples"];
  ASSERT_EQ(samples.size(), 4u) << samples.dump();
  double zombieOut = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const json& s = samples[i];
    SCOPED_TRACE(s.dump());
    EXPECT_NEAR(s["seconds"].get<double>(), 60.0 * double(i), 0.02);
    EXPECT_GT(s["objects"].get<int>(), 100);
    EXPECT_GE(s["routines"].get<int>(), 1);
    if (i == 0) {
      EXPECT_EQ(s["frames"], 0);
      continue;
    }
    EXPECT_EQ(s["frames"], 3600);
    EXPECT_GT(s["step_us"].get<double>(), 0);
    EXPECT_GT(s["colliders_refreshed_per_frame"].get<double>(), 0);
    EXPECT_GE(s["colliders_refreshed_most"].get<double>(),
              s["colliders_refreshed_per_frame"].get<double>());
    // The zombies come from the pool, which holds every clone it handed out,
    // and each goes back within a ride.
    ASSERT_TRUE(s["pools"].contains("box"));
    zombieOut = std::max(zombieOut, s["pools"]["box"]["longest_out"].get<double>());
    for (const auto& [tag, n] : s["pools"].items()) {
      EXPECT_LE(n["in_use"].get<int>(), n["clones"].get<int>()) << tag;
      EXPECT_LT(n["longest_out"].get<double>(), 60) << tag;
    }
  }
  EXPECT_GT(zombieOut, 1) << "no zombie was seen out of the pool";
  // The game is in the same state at every round's start, the first
  // included: nothing it made in one round is still there in the next.
  const json& starts = r["round_starts"];
  ASSERT_GE(starts.size(), 3u);
  for (const json& s : starts) {
    SCOPED_TRACE(s.dump());
    for (const char* k : {"objects", "routines", "colliders", "scenes"})
      EXPECT_EQ(s[k], starts[0][k]);
  }
}

}  // namespace
}  // namespace fl
