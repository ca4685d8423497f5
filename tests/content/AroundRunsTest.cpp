// The real content around the runs, played headless: the splash, the intro
// and the ending lead where they should, the pause leaves a ride exactly as
// it would have gone, and the quit panel and the panel links work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/course/StageManager.h"
#include "game/shared/GiftGoal.h"
#include "tests/content/HeadlessRide.h"
#include "tests/support/ScratchFolder.h"
#include "tools/CourseCheck.h"
#include "tools/CourseModel.h"
#include "tools/LineSolver.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Names = std::vector<std::string>;

class AroundRuns : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
  }
  /// Runs the game headless; extra arguments follow the common ones.
  std::vector<json> run(const std::string& data, double seconds, const std::string& input,
                        std::vector<std::string> extra = {}) {
    const std::string trace = path("trace.jsonl");
    std::vector<std::string> args = {
        "frostline", "--headless", "--seconds",  std::to_string(seconds),
        "--seed",    "5",          "--data-dir", path(data),
        "--trace",   trace,        "--content",  content.empty() ? FROSTLINE_CONTENT_DIR : content};
    if (!input.empty()) {
      write("input.txt", input);
      args.insert(args.end(), {"--input", path("input.txt")});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    status = test::runProgram(args, errors);
    std::vector<json> lines;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }
  static std::vector<json> of(const std::vector<json>& lines, const std::string& kind) {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l["event"] == kind) out.push_back(l);
    return out;
  }
  /// The scenes loaded in place of another, in order ("additive" ones left out).
  static Names scenes(const std::vector<json>& lines) {
    Names out;
    for (const auto& e : of(lines, "scene"))
      if (e["action"] == "load") out.push_back(e["name"]);
    return out;
  }
  static int stored(const std::vector<json>& lines, const std::string& key) {
    int v = -1;
    for (const auto& e : of(lines, "setting"))
      if (e["key"] == key) v = e["value"];
    return v;
  }

  /// The content folder runs use; the real one unless a test makes its own.
  std::string content;
  fl::test::ScratchFolder dir{"around"};
  int status = -1;
  std::string errors;
};

TEST_F(AroundRuns, AFreshInstallGoesLogoWarningIntroGameAndALaterLaunchLogoGame) {
  // A tap skips the logo, a tap passes the warning, the intro plays through.
  auto first = run("data", 26, "1.0 tap\n2.0 tap\n", {"--snapshot-every", "60"});
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(scenes(first), (Names{"start", "opening", "game"}));
  EXPECT_EQ(stored(first, "warning"), 1);
  EXPECT_EQ(stored(first, "opencheck"), 1);
  const auto loads = of(first, "scene");
  double introAt = -1, gameAt = -1;
  for (const auto& e : loads) {
    if (e["name"] == "opening") introAt = e["time"];
    if (e["name"] == "game") gameAt = e["time"];
  }
  EXPECT_NEAR(introAt, 2.0, 0.05) << "the warning waits for its tap";
  EXPECT_GT(gameAt - introAt, 10) << "the intro is a sequence, not a flash";
  ASSERT_FALSE(of(first, "snapshot").empty());
  EXPECT_EQ(of(first, "snapshot").back()["stage"], 1);

  // Later launches: the logo for seven seconds, then the game; no warning.
  auto later = run("data", 9, "");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(scenes(later), (Names{"start", "game"}));
  for (const auto& e : of(later, "scene")) {
    if (e["name"] == "game") {
      EXPECT_NEAR(e["time"].get<double>(), 7.0, 0.1);
    }
  }
}

TEST_F(AroundRuns, AfterTheLastStageTheEndingPlaysAndSendsTheNextGameToStageOneHundred) {
  // Stage 100 cleared: the stored position is cycle 11.
  write("data/settings.txt", "gamecycle=11\nstageadd=1\nopencheck=1\nwarning=1\n");
  auto lines = run("data", 24, "", {"--scene", "game", "--snapshot-every", "30"});
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(scenes(lines), (Names{"game", "ending", "game"}));
  EXPECT_EQ(stored(lines, "stageclear"), 1);
  EXPECT_EQ(stored(lines, "gamecycle"), 10);
  EXPECT_EQ(stored(lines, "stageadd"), 10);
  EXPECT_EQ(of(lines, "snapshot").back()["stage"], 100);
}

TEST_F(AroundRuns, ClearingStageOneHundredPlaysTheEndingAndTheNextGameIsStageOneHundred) {
  const std::string progress = "gamecycle=10\nstageadd=10\nopencheck=1\nwarning=1\n";
  write("warmup/settings.txt", progress);
  auto warmup = run("warmup", 6, "", {"--scene", "game"});
  ASSERT_EQ(status, 0) << errors;
  double begin = -1;
  for (const auto& e : of(warmup, "state"))
    if (e["value"] == 1 && begin < 0) begin = e["time"];
  ASSERT_GT(begin, 0);

  // The line the course solver finds through the last layout at the last
  // cycle, as tap times: the skier descends at a steady speed from the frame
  // the run begins. A tap acts where the frame it lands in starts, so each
  // is put a frame ahead (the turn comes at most a frame early, never late),
  // but none before the first frame that takes taps.
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  db.load(FROSTLINE_CONTENT_DIR);
  const game::RideModel model = game::readRideModel(db);
  const auto layouts = game::readLayouts(db, "st02");
  game::LineQuery q;
  q.goal = game::giftGoal(10);
  float endY = 0;
  game::StageManager::endlineY(10, endY);
  q.stopY = endY + game::kFinishStretch;
  q.minTapGap = 0.6f;
  q.wantPath = true;
  const game::LineResult line = game::LineSolver(model, layouts[9]).solve(q);
  ASSERT_TRUE(line.found);
  std::ostringstream input;
  for (const Vec2& t : line.taps)
    input << std::max(begin + 1.0 / 60, begin + (model.start.y - t.y) / model.vy() - 1.0 / 60)
          << " tap\n";

  // The solver's line knows nothing of zombies, and one that catches the
  // skier takes it off the line: this ride is about what follows the clear,
  // so it is ridden on a copy of the content whose zombies run but never
  // notice or catch anyone, whose hearts give nothing (a bonus's draws and
  // effects would move the sleigh off the line), and whose trees and rocks
  // stand but never knock the skier (the solver's grid keeps the line within
  // a step of the ride, and a two-minute ride past a hundred obstacles
  // leaves no room for that step).
  content = path("content");
  fs::copy(FROSTLINE_CONTENT_DIR, content, fs::copy_options::recursive);
  for (const char* name : {"zombie01", "zombie02"}) {
    const fs::path file = fs::path(content) / "templates" / (std::string(name) + ".json");
    json templ = json::parse(std::ifstream(file));
    for (auto& zone : templ["object"]["children"]) {
      auto strip = [](json& o) {
        if (!o.contains("components")) return;
        auto& cs = o["components"];
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [](const json& c) {
                                  const std::string t = c["type"];
                                  return t.find("touch0") != std::string::npos;
                                }),
                 cs.end());
      };
      strip(zone);
      if (zone.contains("children"))
        for (auto& inner : zone["children"]) strip(inner);
    }
    std::ofstream(file) << templ.dump(2);
  }
  const std::pair<const char*, const char*> harmless[] = {{"course_heart", "heartbonus"},
                                                          {"course_tree", "BoxCollider"},
                                                          {"course_rock", "BoxCollider"}};
  for (const auto& [templ, behaviour] : harmless) {
    const fs::path file = fs::path(content) / "templates" / (std::string(templ) + ".json");
    json object = json::parse(std::ifstream(file));
    auto& cs = object["object"]["components"];
    cs.erase(std::remove_if(cs.begin(), cs.end(),
                            [b = behaviour](const json& c) { return c["type"] == b; }),
             cs.end());
    std::ofstream(file) << object.dump(2);
  }
  write("data/settings.txt", progress);
  auto ride = run("data", 140, input.str(), {"--scene", "game", "--snapshot-every", "60"});
  ASSERT_EQ(status, 0) << errors;
  double cleared = -1;
  for (const auto& e : of(ride, "state"))
    if (e["value"] == 9) cleared = e["time"];
  ASSERT_GT(cleared, 0) << "the ride reached the sleigh";
  // The clear panel's Next starts the next set-up: the ending, then stage 100.
  write("data/settings.txt", progress);
  auto all =
      run("data", cleared + 24, input.str() + std::to_string(cleared + 3) + " press ButtonNext\n",
          {"--scene", "game", "--snapshot-every", "60"});
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(scenes(all), (Names{"game", "ending", "game"}));
  EXPECT_EQ(stored(all, "stageclear"), 1);
  EXPECT_EQ(stored(all, "gamecycle"), 10);
  EXPECT_EQ(stored(all, "stageadd"), 10);
  EXPECT_EQ(of(all, "snapshot").back()["stage"], 100);
}

TEST_F(AroundRuns, ThePauseLeavesTheRideExactlyAsItWouldHaveGone) {
  // Stage 3 has no tutorial panel: the countdown starts by itself.
  const std::string progress = "stageadd=3\nopencheck=1\nwarning=1\n";
  write("a/settings.txt", progress);
  write("b/settings.txt", progress);
  const std::string taps = "6.0 tap\n7.0 tap\n8.2 tap\n";
  auto plain = run("a", 16, taps, {"--scene", "game"});
  ASSERT_EQ(status, 0) << errors;
  // The same taps, then the window loses the player for four seconds and
  // the resume button is pressed; nothing is tapped after that.
  auto paused =
      run("b", 24, taps + "9.0 focus-lost\n13.0 press ButtonResume\n", {"--scene", "game"});
  ASSERT_EQ(status, 0) << errors;
  const auto pauses = of(paused, "pause");
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(pauses[0]["op"], "pause");
  EXPECT_EQ(pauses[1]["op"], "resume");
  EXPECT_EQ(pauses[2]["op"], "play");
  EXPECT_NEAR(pauses[2]["frame"].get<double>() - pauses[1]["frame"].get<double>(), 180, 1)
      << "three seconds of real time";
  for (const auto& p : pauses) EXPECT_NEAR(p["time"].get<double>(), 9.0, 0.02) << p;

  // Everything that happened, by game time: the state changes, spawns with
  // their positions, sounds. Input and the pause's own lines differ, of course.
  const auto story = [](const std::vector<json>& lines, double until) {
    std::vector<json> out;
    for (json l : lines) {
      const std::string e = l["event"];
      if (e == "input" || e == "pause" || e == "log") continue;
      if (e == "sound" && l["clip"] == "buttonpush") continue;
      // The sound bed keeps real time: it plays on under the pause panel.
      if (e == "sound" && l["clip"].is_string()) {
        const std::string clip = l["clip"];
        if (clip.find("music") != std::string::npos || clip.find("wind") != std::string::npos)
          continue;
      }
      if (l["time"].get<double>() > until) break;
      l.erase("frame");
      out.push_back(l);
    }
    return out;
  };
  const double end = 15.5;
  const auto a = story(plain, end), b = story(paused, end);
  ASSERT_GT(a.size(), 20u);
  EXPECT_EQ(a, b);
}

TEST_F(AroundRuns, TheBackKeyAsksBeforeQuittingAndNoKeepsPlaying) {
  write("data/settings.txt", "stageadd=3\nopencheck=1\nwarning=1\n");
  auto no = run("data", 8, "3.0 back\n4.0 press ButtonQuitNo\n",
                {"--scene", "game", "--watch", "QuitPanel", "--snapshot-every", "30"});
  ASSERT_EQ(status, 0) << errors;
  bool opened = false;
  for (const auto& s : of(no, "snapshot"))
    if (s["watch"]["QuitPanel"]["active"] == true) opened = true;
  EXPECT_TRUE(opened);
  EXPECT_FALSE(of(no, "snapshot").back()["watch"]["QuitPanel"]["active"].get<bool>());
  EXPECT_EQ(of(no, "pause").front()["op"], "pause") << "the question holds the game";
  EXPECT_EQ(of(no, "snapshot").back()["frame"], 480) << "the run went on to its end";

  auto yes = run("data", 8, "3.0 back\n4.0 press ButtonQuitYes\n", {"--scene", "game"});
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(yes.back()["frame"], 240) << "the run stopped where Yes was pressed";
}

TEST_F(AroundRuns, ThePausePanelsWaysOutAskFirstThenLeadWhereTheySay) {
  // Pause panel buttons in reference coordinates: Ending at (730, 1210).
  // Each way out asks first; Yes goes.
  const std::string open = "3.0 press PauseButton\n";
  const std::string yes = "3.8 press ButtonLeaveYes\n";
  write("data/settings.txt", "stageadd=3\nopencheck=1\nwarning=1\n");
  EXPECT_EQ(scenes(run("data", 4, open + "3.5 press ButtonIntro\n" + yes, {"--scene", "game"})),
            (Names{"game", "opening"}));
  EXPECT_EQ(scenes(run("data", 4, open + "3.5 press ButtonIntro\n", {"--scene", "game"})),
            (Names{"game"}))
      << "not without the answer";
  EXPECT_EQ(scenes(run("data", 4, open + "3.5 press ButtonPauseMenu\n" + yes, {"--scene", "game"})),
            (Names{"game", "start"}));
  auto locked = run("data", 4, open + "3.5 tap 730 1210\n" + yes, {"--scene", "game"});
  EXPECT_EQ(scenes(locked), (Names{"game"})) << "the lock takes the tap";
  write("data/settings.txt", "stageadd=3\nopencheck=1\nwarning=1\nstageclear=1\n");
  EXPECT_EQ(scenes(run("data", 4, open + "3.5 tap 730 1210\n" + yes, {"--scene", "game"})),
            (Names{"game", "ending"}));

  // Whatever the pause froze, the next scene runs: the splash's logo ends.
  auto menu = run("data", 12, open + "3.5 press ButtonPauseMenu\n" + yes, {"--scene", "game"});
  EXPECT_EQ(scenes(menu), (Names{"game", "start", "game"}));
}

// The splash's settings hold the logo still while the player is in them,
// and a reset there sends the game that follows to stage 1.
TEST_F(AroundRuns, TheSplashWaitsWhileItsSettingsAreOpenAndAResetThereHolds) {
  write("data/settings.txt", "stageadd=5\ngamecycle=2\nopencheck=1\nwarning=1\n");
  const std::string open = "0.5 press SettingsButton\n";
  EXPECT_EQ(scenes(run("data", 12, open)), (Names{"start"})) << "the logo waits";
  EXPECT_EQ(scenes(run("data", 12, open + "2 press ButtonSettingsClose\n")),
            (Names{"start", "game"}));
  EXPECT_EQ(scenes(run("data", 12, open + "1 back\n")), (Names{"start", "game"}))
      << "the back key closes them";

  const std::string reset = open + "1 press ButtonReset\n";
  auto no = run("data", 12, reset + "1.5 press ButtonResetNo\n2 press ButtonSettingsClose\n");
  EXPECT_EQ(stored(no, "stageadd"), -1) << "nothing stored without a yes";
  auto yes = run("data", 12, reset + "1.5 press ButtonResetYes\n2 press ButtonSettingsClose\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(scenes(yes), (Names{"start", "game"}));
  EXPECT_EQ(stored(yes, "gamecycle"), 1);
  EXPECT_EQ(stored(yes, "stageadd"), 1);
  std::ifstream in(path("data/settings.txt"));
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(file.find("opencheck=1"), std::string::npos) << "the intro stays seen";
}

}  // namespace
}  // namespace fl
