// The whole game played without a pointer: a fresh data folder from the logo
// to a cleared stage 1 (with a continue on the way), the next stage started
// and paused, a setting changed from the pause panel, the ride resumed, the
// quit panel opened and closed, by keys alone and again by gamepad buttons
// alone, through the headless input path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "nlohmann/json.hpp"
#include "tests/support/ScratchFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kKeysScript =
    std::string(FROSTLINE_TEST_DIR) + "/app/fixtures/keys_to_a_clear.txt";

std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The same script with each key swapped for the gamepad button that does
// the same; a key without one fails the test rather than passing quietly.
std::string asGamepad(const std::string& keys) {
  const std::map<std::string, std::string> button = {
      {"space", "a"}, {"return", "a"},    {"escape", "b"},    {"p", "start"},
      {"up", "dpup"}, {"down", "dpdown"}, {"left", "dpleft"}, {"right", "dpright"},
  };
  const std::regex keyEvent(R"(^(\S+) key (\S+))");
  std::istringstream in(keys);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, keyEvent)) {
      const auto it = button.find(m[2]);
      EXPECT_NE(it, button.end()) << "no button for key " << m[2];
      if (it == button.end()) continue;
      line = std::string(m[1]) + " button " + it->second;
    }
    out << line << "\n";
  }
  return out.str();
}

class KeysRun : public ::testing::Test {
 protected:
  // Eighty seconds from the splash on the real content, in a data folder of
  // its own that starts empty.
  int play(const std::string& script, const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {
        "frostline", "--headless", "--content",  FROSTLINE_CONTENT_DIR,
        "--seconds", "75",         "--data-dir", (dir / (name + "-data")).string(),
        "--input",   script,       "--trace",    (dir / (name + ".jsonl")).string()};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = runCommandLine(int(argv.size()), argv.data(), out, err);
    error = err.str();
    return code;
  }
  std::vector<json> trace(const std::string& name) const {
    std::ifstream in(dir / (name + ".jsonl"));
    std::vector<json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }

  fl::test::ScratchFolder dir{"keys-test"};
  std::string error;
};

// "kind:target" of every key input that reached a button, in order, and the
// run states, so the story of the run reads in one line each.
std::vector<std::string> keyPresses(const std::vector<json>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l["event"] == "input" && l["kind"] != "tap" && !l["target"].is_null() &&
        l["target"] != "TapArea")
      out.push_back(l["kind"].get<std::string>() + ":" + l["target"].get<std::string>());
  return out;
}
std::vector<int> states(const std::vector<json>& lines) {
  std::vector<int> out;
  for (const auto& l : lines)
    if (l["event"] == "state") out.push_back(l["value"].get<int>());
  return out;
}

TEST_F(KeysRun, KeysAloneGoFromTheLogoToAClearAndOn) {
  ASSERT_EQ(play(kKeysScript, "keys"), 0) << error;
  const std::vector<json> lines = trace("keys");
  const std::vector<std::string> want = {"confirm:LogoButton",  "confirm:Warning",
                                         "confirm:Tap",         "confirm:Tap",
                                         "confirm:Tap",         "confirm:Tap",
                                         "confirm:ButtonGo",    "confirm:ButtonConti",
                                         "move:ButtonMenu",     "move:ButtonNext",
                                         "confirm:ButtonNext",  "confirm:ButtonGo",
                                         "pause:PauseButton",   "move:ButtonSound",
                                         "move:ButtonSettings", "confirm:ButtonSettings",
                                         "move:ButtonReset",    "move:ButtonFullscreen",
                                         "move:ButtonMotion",   "confirm:ButtonMotion",
                                         "pause:ButtonResume"};
  EXPECT_EQ(keyPresses(lines), want);
  // The key just after the fall finds the continue offer still waiting for
  // its advert: it presses nothing, where Give up would end the run.
  bool waited = false;
  for (const auto& l : lines)
    if (l["event"] == "input" && l["time"] == 27.6)
      waited = l["kind"] == "confirm" && l["target"].is_null();
  EXPECT_TRUE(waited);
  // Down, the continue's advert, back up, the goal, the sleigh.
  const std::vector<int> s = states(lines);
  const std::vector<int> story = {12, 3, 4, 2, 8, 2, 9};
  auto at = s.begin();
  for (int v : story) {
    at = std::find(at, s.end(), v);
    ASSERT_NE(at, s.end()) << "state " << v << " missing in order";
  }
  int turns = 0, pauses = 0, resumes = 0, backs = 0;
  for (const auto& l : lines) {
    if (l["event"] == "input" && l["target"] == "TapArea") ++turns;
    if (l["event"] == "input" && l["kind"] == "back") ++backs;
    if (l["event"] == "pause") (l["op"] == "pause" ? pauses : resumes) += 1;
  }
  EXPECT_GE(turns, 40) << "riding, every key is a turn";
  EXPECT_EQ(backs, 3) << "the settings closed, the quit panel opened and closed";
  EXPECT_EQ(pauses, 2) << "the pause key, then the quit panel";
  EXPECT_GE(resumes, 1);
  const std::string saved = readText(dir / "keys-data" / "settings.txt");
  EXPECT_NE(saved.find("stageadd=2"), std::string::npos) << saved;
  EXPECT_NE(saved.find("reducedmotion=1"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("sound=0"), std::string::npos) << "no key reached the sound button";
}

// The gamepad's buttons are the keys' commands, so the very same run follows;
// and a recording of it replays to the same trace.
TEST_F(KeysRun, TheGamepadAlonePlaysTheSameRunAndItReplays) {
  std::ofstream(dir / "pad.txt") << asGamepad(readText(kKeysScript));
  ASSERT_EQ(play(kKeysScript, "keys"), 0) << error;
  ASSERT_EQ(play((dir / "pad.txt").string(), "pad", {"--record", (dir / "pad.rec").string()}), 0)
      << error;
  const std::string keys = readText(dir / "keys.jsonl");
  EXPECT_GT(keys.size(), 1000u);
  EXPECT_EQ(readText(dir / "pad.jsonl"), keys);

  std::vector<std::string> args = {
      "frostline",           "--replay", (dir / "pad.rec").string(),     "--content",
      FROSTLINE_CONTENT_DIR, "--trace",  (dir / "replay.jsonl").string()};
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  ASSERT_EQ(runCommandLine(int(argv.size()), argv.data(), out, err), 0) << err.str();
  EXPECT_EQ(readText(dir / "replay.jsonl"), keys);
}

}  // namespace
}  // namespace fl::app
