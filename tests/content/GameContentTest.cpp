// The real content of the game: it loads, and a scripted headless ride of
// stage 1 behaves as a player would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "game/GameTypes.h"
#include "tests/content/HeadlessRide.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const ObjectDesc* findDesc(const std::vector<ObjectDesc>& roots, const std::string& name) {
  for (const auto& o : roots) {
    if (o.name == name) return &o;
    if (const ObjectDesc* c = findDesc(o.children, name)) return c;
  }
  return nullptr;
}

const ComponentDesc* component(const ObjectDesc& o, const std::string& type) {
  for (const auto& c : o.components)
    if (c.type == type) return &c;
  return nullptr;
}

TEST(GameContent, LoadsAndThePoolHasATemplateForEveryTagTheGameAsksFor) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));

  for (const char* name : {"game", "st01", "st02"}) EXPECT_NE(db.scene(name), nullptr) << name;
  const SceneDesc& game = *db.scene("game");
  const ObjectDesc* pooler = findDesc(game.roots, "ObjectPooler");
  ASSERT_NE(pooler, nullptr);
  const ComponentDesc* pool = component(*pooler, "ObjectPooler");
  ASSERT_NE(pool, nullptr);

  // A tag without a template silently yields nothing in the game, so a
  // missing one would only show as an effect or a zombie that never appears.
  std::set<std::string> pooled;
  for (const auto& item : pool->fields.at("itemsToPool")) {
    EXPECT_GT(item.value("amountToPool", 0), 0) << item.dump();
    const ObjectDesc* t = db.templ(item.at("objectToPool").get<std::string>());
    ASSERT_NE(t, nullptr) << item.dump();
    pooled.insert(t->tag);
  }
  for (const char* tag : {"box", "fx", "heartFx", "shockwave", "sball", "smball", "snoweffect",
                          "treeeffect", "giftFx", "giftani", "giftanifx", "hutFX"})
    EXPECT_TRUE(pooled.count(tag)) << "no pooled template tagged " << tag;
}

// One headless ride of stage 1 on a fresh install, through the program's own
// command line, with a trace line every frame.
class FirstRide : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fl::test::ScratchFolder("ride");
    fs::create_directories(*dir_ / "data");
    // Two taps early in the ride, a turn and a turn back, before the skier
    // has picked up the stage's gifts.
    std::ofstream(*dir_ / "input.txt") << "2.5 press paneltuto01\n"
                                       << "6.37 tap\n"
                                       << "6.97 tap\n";
    const std::string input = (*dir_ / "input.txt").string();
    const std::string trace = (*dir_ / "trace.jsonl").string();
    const std::string data = (*dir_ / "data").string();
    std::vector<std::string> args = {
        "frostline",  "--headless", "--scene",          "game", "--seconds", "19",
        "--seed",     "1",          "--input",          input,  "--trace",   trace,
        "--data-dir", data,         "--snapshot-every", "1",    "--content", FROSTLINE_CONTENT_DIR};
    err_ = new std::string;
    code_ = test::runProgram(args, *err_);
    lines_ = new std::vector<json>;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) lines_->push_back(json::parse(l));
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete err_;
    delete lines_;
  }
  void SetUp() override {
    ASSERT_EQ(code_, 0) << *err_;
    ASSERT_FALSE(lines_->empty());
  }

  static std::vector<json> events(const std::string& kind) {
    std::vector<json> out;
    for (const auto& l : *lines_)
      if (l["event"] == kind) out.push_back(l);
    return out;
  }
  static double stateTime(int value) {
    for (const auto& e : events("state"))
      if (e["value"] == value) return e["time"].get<double>();
    return -1;
  }

  static inline fl::test::ScratchFolder* dir_ = nullptr;
  static inline int code_ = -1;
  static inline std::string* err_ = nullptr;
  static inline std::vector<json>* lines_ = nullptr;
};

TEST_F(FirstRide, TheTutorialButtonStartsTheCountdownAndTheRideThreeSecondsLater) {
  std::vector<int> values;
  for (const auto& e : events("state")) values.push_back(e["value"].get<int>());
  ASSERT_GE(values.size(), 3u);
  values.resize(3);  // what the ride met after its start is not this test's
  ASSERT_EQ(values, (std::vector<int>{13, 1, 2}));
  const double t13 = stateTime(13), t1 = stateTime(1), t2 = stateTime(2);
  EXPECT_NEAR(t13, 2.5, 0.05);  // the press itself
  EXPECT_NEAR(t1 - t13, 3.0, 0.1);
  EXPECT_NEAR(t2 - t1, 1.0 / 60, 1e-3);
}

TEST_F(FirstRide, TheSkierStaysOnTheTrackTurnsAtBothEdgesAndAnswersTaps) {
  // The track of the game scene: half-width 8.6, the skier's margin about 0.7.
  constexpr float kHalfWidth = 8.6f;
  bool inside = false;
  int leftTurns = 0, rightTurns = 0, prevVec = -1;
  float prevX = 0;
  std::set<std::int64_t> tapFrames;
  for (const auto& e : events("input"))
    if (e["kind"] == "tap") tapFrames.insert(e["frame"].get<std::int64_t>());
  int tapTurns = 0;
  for (const auto& l : *lines_) {
    if (l["event"] != "snapshot" || l["state"] != 2) continue;
    const json& ch = l["ch"];
    ASSERT_TRUE(ch["active"].get<bool>());
    const float x = ch["x"].get<float>();
    const int vec = ch["monvec"].get<int>();
    // It starts inside the track (a skier coming in from the right would be
    // let in once there); from then on it stays inside.
    if (!inside && x < kHalfWidth - 0.5f) inside = true;
    if (inside) {
      EXPECT_LE(std::fabs(x), kHalfWidth - 0.5f) << "frame " << l["frame"];
      if (prevVec >= 0 && vec != prevVec) {
        if (tapFrames.count(l["frame"].get<std::int64_t>()))
          ++tapTurns;
        else if (prevX < -7.0f)
          ++leftTurns;
        else if (prevX > 7.0f)
          ++rightTurns;
        else
          ADD_FAILURE() << "turned mid-track without a tap at frame " << l["frame"];
      }
    }
    prevVec = vec;
    prevX = x;
  }
  EXPECT_TRUE(inside);
  EXPECT_EQ(tapTurns, 2);
  EXPECT_GE(leftTurns, 1);
  EXPECT_GE(rightTurns, 1);
  // Every turn, by tap or at an edge, throws a spray and plays the turn sound.
  int sprays = 0, turnSounds = 0;
  for (const auto& e : events("spawn")) sprays += e["tag"] == "snoweffect";
  for (const auto& e : events("sound")) turnSounds += e["clip"] == "skiturn";
  EXPECT_EQ(sprays, tapTurns + leftTurns + rightTurns);
  EXPECT_EQ(turnSounds, sprays);
}

TEST_F(FirstRide, TheCameraFollowsTheSkierDownAndNeverRises) {
  double prevY = 1e9, lastGap = 0, maxGap = -1e9;
  bool followed = false;
  for (const auto& l : *lines_) {
    if (l["event"] != "snapshot") continue;
    const double y = l["camera"]["y"].get<double>();
    EXPECT_LE(y, prevY + 1e-6) << "frame " << l["frame"];
    prevY = y;
    if (l["state"] != 2) continue;
    // The skier rides in the upper part of the view, never out of it.
    const double gap = l["ch"]["y"].get<double>() - y;
    EXPECT_LT(gap, l["camera"]["size"].get<double>() - 1.0) << "frame " << l["frame"];
    if (y < -5.5 - 1e-3) followed = true;
    lastGap = gap;
    maxGap = std::max(maxGap, gap);
  }
  EXPECT_TRUE(followed);
  EXPECT_LT(prevY, -15.0);
  // Once following, the lag settles: the skier is held a few units above centre.
  EXPECT_GT(lastGap, 2.0);
  EXPECT_LT(lastGap, 8.0);
}

TEST_F(FirstRide, ZombiesSpawnAboveTheViewAtTheStageInterval) {
  const double t1 = stateTime(1);
  std::vector<json> spawns;
  for (const auto& e : events("spawn"))
    if (e["tag"] == "box") spawns.push_back(e);
  // Stage 1: the first three seconds after the start, then every four.
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_NEAR(spawns[0]["time"].get<double>() - t1, 3.0, 0.05);
  for (std::size_t i = 1; i < spawns.size(); ++i)
    EXPECT_NEAR(spawns[i]["time"].get<double>() - spawns[i - 1]["time"].get<double>(), 4.0, 0.05);

  // Each appears just above the visible top of the view, and the active count grows.
  int maxActive = 0;
  std::size_t next = 0;
  for (const auto& l : *lines_) {
    if (l["event"] == "snapshot") maxActive = std::max(maxActive, l["zombies"].get<int>());
    if (next < spawns.size() && l["event"] == "snapshot" && l["frame"] == spawns[next]["frame"]) {
      const double top = l["camera"]["y"].get<double>() + l["camera"]["size"].get<double>();
      const double y = spawns[next]["y"].get<double>();
      EXPECT_GT(y, top) << "spawn " << next;
      EXPECT_LT(y, top + 3.0) << "spawn " << next;
      ++next;
    }
  }
  EXPECT_EQ(next, spawns.size());
  EXPECT_EQ(maxActive, 3);
}

// The game's debug log is for its developers: "trail on", written when a
// zombie of this ride lights its trail (the first 8.6 s in), reaches stderr
// and the trace only with --verbose. A player starting the game from a
// terminal sees no chatter, and a trace without the flag has no log lines.
TEST(DebugLog, ReachesStderrAndTheTraceOnlyWithVerbose) {
  const fl::test::ScratchFolder dir{"verbose"};
  const std::string input = (dir.path() / "input.txt").string();
  std::ofstream(input) << "2.5 press paneltuto01\n";

  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "with --verbose" : "without --verbose");
    const std::string trace = (dir.path() / (verbose ? "verbose.jsonl" : "quiet.jsonl")).string();
    const std::string data = (dir.path() / (verbose ? "verbose-data" : "quiet-data")).string();
    std::vector<std::string> args = {
        "frostline",  "--headless", "--scene",   "game",
        "--seconds",  "10",         "--seed",    "1",
        "--input",    input,        "--trace",   trace,
        "--data-dir", data,         "--content", FROSTLINE_CONTENT_DIR};
    if (verbose) args.push_back("--verbose");
    std::string err;
    ::testing::internal::CaptureStderr();
    const int code = test::runProgram(args, err);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    EXPECT_EQ(err, "");

    std::vector<std::string> logged;
    std::string stderrWanted;  // the same messages, stamped with their frames
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) {
      const json j = json::parse(l);
      if (j["event"] != "log") continue;
      logged.push_back(j["message"]);
      stderrWanted +=
          "[frame " + std::to_string(j["frame"].get<std::uint64_t>()) + "] " + logged.back() + "\n";
    }
    if (verbose)
      EXPECT_NE(std::find(logged.begin(), logged.end(), "trail on"), logged.end());
    else
      EXPECT_TRUE(logged.empty());
    EXPECT_EQ(stderrText, stderrWanted);
  }
}

}  // namespace
}  // namespace fl
