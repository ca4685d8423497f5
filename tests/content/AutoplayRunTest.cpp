// The autoplay player on the real game: the first twelve stages, one seed,
// through the program's own command line, as CI runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(Autoplay, ClearsStagesOneToTwelveByTapsAndButtonsAlone) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("frostline-autoplay-" + std::to_string(rd()));
  fs::create_directories(dir / "data");
  const std::string report = (dir / "run.json").string(), trace = (dir / "trace.jsonl").string(),
                    data = (dir / "data").string();
  std::vector<std::string> args = {
      "frostline", "--headless", "--autoplay", "--to",      "12",
      "--seed",    "1",          "--report",   report,      "--trace",
      trace,       "--data-dir", data,         "--content", FROSTLINE_CONTENT_DIR};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int code = app::runCommandLine(int(argv.size()), argv.data(), out, err);

  std::ifstream rf(report);
  ASSERT_TRUE(rf) << err.str();
  const json r = json::parse(rf);
  std::set<std::string> inputs;
  int taps = 0;
  std::ifstream tf(trace);
  for (std::string l; std::getline(tf, l);) {
    const json j = json::parse(l);
    if (j["event"] != "input") continue;
    const std::string kind = j["kind"];
    if (kind == "tap")
      ++taps;
    else
      inputs.insert(kind + " " + j["target"].get<std::string>());
  }
  std::ifstream png(dir / "run.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  std::ifstream settings(dir / "data" / "settings.txt");
  std::stringstream saved;
  saved << settings.rdbuf();
  fs::remove_all(dir);

  EXPECT_EQ(code, 0) << err.str();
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
  // It played by tapping the slope and pressing the panels' buttons, nothing else.
  EXPECT_GT(taps, 12);
  for (const auto& i : inputs)
    EXPECT_TRUE(i == "press ButtonGo" || i == "press ButtonNext" || i == "press ButtonRetry" ||
                i == "press ButtonLater" || i == "press ButtonGiveUp")
        << i;
  EXPECT_TRUE(inputs.count("press ButtonGo") && inputs.count("press ButtonNext"));
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // The game itself stored the progress: the thirteenth stage is next.
  EXPECT_NE(saved.str().find("gamecycle=2"), std::string::npos) << saved.str();
  EXPECT_NE(saved.str().find("stageadd=3"), std::string::npos) << saved.str();
}

}  // namespace
}  // namespace fl
