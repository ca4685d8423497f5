// The real courses: they pass their own check, they introduce what the
// tutorial panels present, and headless rides of them behave as a player
// would see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "tests/content/HeadlessRide.h"
#include "tests/content/ShakeOff.h"
#include "tests/support/ScratchFolder.h"
#include "tools/CourseCheck.h"
#include "tools/LineSolver.h"
#include "tools/Pockets.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using game::CourseKind;
using nlohmann::json;

const ContentDB& content() {
  static ContentDB* db = [] {
    registerEngineTypes();
    game::registerGameTypes();
    auto* d = new ContentDB;
    d->load(FROSTLINE_CONTENT_DIR);
    return d;
  }();
  return *db;
}

// What a cycle-1 player meets on a layout: the part above the first end line.
std::vector<game::CourseItem> firstCycle(const game::CourseLayout& l) {
  std::vector<game::CourseItem> out;
  for (const auto& it : l.items)
    if (it.pos.y > -62) out.push_back(it);
  return out;
}

int count(const std::vector<game::CourseItem>& items, bool (*pred)(const game::CourseItem&)) {
  int n = 0;
  for (const auto& it : items) n += pred(it);
  return n;
}

TEST(Courses, EveryLayoutPassesTheCourseCheck) {
  const auto reports = game::checkCourses(content());
  ASSERT_EQ(reports.size(), 20u);
  for (const auto& r : reports)
    for (const auto& c : r.cycles) EXPECT_GE(c.hardestGap, game::kFairTapGap) << r.layout;
}

TEST(Courses, TheFirstCycleIntroducesWhatItsTutorialPanelsPresent) {
  const auto st01 = game::readLayouts(content(), "st01");
  auto trees = [](const game::CourseItem& i) { return i.kind == CourseKind::Tree; };
  auto rocks = [](const game::CourseItem& i) { return i.kind == CourseKind::Rock; };
  // Stage 1 is gifts only; stage 2 ("a tree!") has trees and no rock; rocks
  // first come on stage 4 ("a rock!").
  EXPECT_EQ(count(firstCycle(st01[0]), trees) + count(firstCycle(st01[0]), rocks), 0);
  EXPECT_GT(count(firstCycle(st01[1]), trees), 0);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(count(firstCycle(st01[std::size_t(s)]), rocks), 0) << s;
  EXPECT_GT(count(firstCycle(st01[3]), rocks), 0);

  // The rest of the cycle's cast comes in its later stages.
  auto has = [&](int stage, bool (*pred)(const game::CourseItem&)) {
    return count(firstCycle(st01[std::size_t(stage - 1)]), pred) > 0;
  };
  bool bigRock = false, passTree = false, heart = false, zombie = false, zombie2 = false;
  for (int s = 1; s <= 10; ++s) {
    bigRock |= has(s, [](const game::CourseItem& i) { return i.kind == CourseKind::BigRock; });
    passTree |= has(s, [](const game::CourseItem& i) { return i.pass; });
    heart |= has(s, [](const game::CourseItem& i) { return i.kind == CourseKind::Heart; });
    zombie |= has(s, [](const game::CourseItem& i) { return i.kind == CourseKind::Zombie; });
    zombie2 |= has(s, [](const game::CourseItem& i) { return i.kind == CourseKind::Zombie2; });
  }
  EXPECT_TRUE(bigRock && passTree && heart && zombie && zombie2);
  // Second-kind zombies are taken off stages 5 and 6 of an odd cycle; the
  // layouts don't place any there.
  for (int s : {5, 6})
    EXPECT_FALSE(has(s, [](const game::CourseItem& i) { return i.kind == CourseKind::Zombie2; }));
}

TEST(Courses, TheSlideStagesHoldTheirSpawnerObjects) {
  const auto find = [](const game::CourseLayout& l, const char* name) {
    for (const auto& it : l.items)
      if (it.name == name && it.kind == CourseKind::Marker) return true;
    return false;
  };
  EXPECT_TRUE(find(game::readLayouts(content(), "st01")[8], "stage014"));
  EXPECT_TRUE(find(game::readLayouts(content(), "st02")[6], "stage013"));
}

TEST(Courses, CheckContentRejectsABrokenCourseNamingItsLayoutAndObject) {
  const fl::test::ScratchFolder dir{"course"};
  fs::copy(FROSTLINE_CONTENT_DIR, dir, fs::copy_options::recursive);
  // A tree where the cycle-1 sleigh must be reachable.
  std::ofstream(dir / "courses/st01/stage003.txt", std::ios::app) << "tree 2.0 -55\n";
  const std::string c = dir.string();
  const char* argv[] = {"frostline", "--check-content", "--content", c.c_str()};
  std::ostringstream out, err;
  const int code = app::runCommandLine(4, argv, out, err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.str().find("st01, layout stage003"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("stage003/tree"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("finish stretch"), std::string::npos) << err.str();
}

// The shipped content copied to a scratch folder, one course file edited:
// `from` replaced by `to` (which must be there).
struct EditedContent {
  fl::test::ScratchFolder dir{"course"};
  EditedContent(const char* course, const std::string& from, const std::string& to) {
    fs::copy(FROSTLINE_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path file = dir / "courses" / course;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    std::ofstream(file) << s;
  }
  std::string checkErrors() const {
    std::string err;
    const int code =
        test::runProgram({"frostline", "--check-content", "--content", dir.string()}, err);
    EXPECT_EQ(code, 2);
    return err;
  }
};

// Stage 2's first tree where it stood, 5.5 from the middle: a knock there
// bounced the skier to the edge and the edge sent it back, four times in a
// second.
constexpr const char* kStageTwoTree = "tree    2.0  -6.0";
constexpr const char* kStageTwoOldTree = "tree    5.5  -6.0";

TEST(Courses, TheCheckFindsThePinballPocketOfStageTwosFirstTreeWhereItStood) {
  const EditedContent old("st01/stage002.txt", kStageTwoTree, kStageTwoOldTree);
  const std::string err = old.checkErrors();
  EXPECT_NE(err.find("st01, layout stage002"), std::string::npos) << err;
  EXPECT_NE(err.find("the tree tree01 at (5.5, -6) is a pinball pocket against the edge"),
            std::string::npos)
      << err;
}

TEST(Courses, PassTreesDrawPicturesOfTheirOwnAndTheTreeTutorialShowsOne) {
  std::set<std::string> solid, pass;
  for (const char* scene : {"st01", "st02"})
    for (const auto& l : game::readLayouts(content(), scene))
      for (const auto& it : l.items)
        if (it.kind == CourseKind::Tree)
          (it.pass ? pass : solid).insert(it.variants.begin(), it.variants.end());
  ASSERT_FALSE(pass.empty());
  ASSERT_FALSE(solid.empty());
  for (const auto& p : pass) EXPECT_EQ(solid.count(p), 0u) << p;

  // The tree panel presents the frosted tree with the solid one.
  const ObjectDesc* frost = nullptr;
  std::function<void(const std::vector<ObjectDesc>&)> find = [&](const auto& objects) {
    for (const auto& o : objects) {
      if (o.name == "TutoFrostTree") frost = &o;
      find(o.children);
    }
  };
  find(content().scene("game")->roots);
  ASSERT_NE(frost, nullptr);
  std::string sprite;
  for (const auto& c : frost->components)
    if (c.type == "Image") sprite = c.fields.at("sprite").get<std::string>();
  EXPECT_EQ(pass.count(sprite), 1u) << sprite;
}

TEST(Courses, CheckContentRefusesAPassTreeThatLooksLikeATreeThatBounces) {
  const EditedContent edited("st01/stage006.txt", "passtree -0.6  -4.0", "tree -0.6 -4.0 pass=1");
  const std::string err = edited.checkErrors();
  EXPECT_NE(err.find("st01, layout stage006"), std::string::npos) << err;
  EXPECT_NE(err.find("pictures of its own"), std::string::npos) << err;
}

using test::Ride;

// The game at stage `stageadd` of the first cycle.
Ride ride(int stageadd, const std::string& input, double seconds, std::string* settingsOut,
          const std::vector<std::string>& extra = {}, int seed = 1) {
  return test::ride(
      {"gamecycle=1\nstageadd=" + std::to_string(stageadd) + "\n", input, seconds, seed, extra},
      settingsOut);
}

TEST(CourseRide, AtStageTwoTheSkierWhoNeverTapsMeetsTheLoneTreeOnceAndBouncesOff) {
  const Ride r = ride(2, "2.5 press paneltuto02A\n", 15, nullptr);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto hits = r.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["by"], "tree");
  EXPECT_NEAR(hits[0]["energy"].get<double>(), 0.1 - 0.02, 1e-6);

  // The frames around the hit: the heading flips there, away from any edge,
  // with no tap; the energy stays where the hit left it.
  const std::int64_t hitFrame = hits[0]["frame"].get<std::int64_t>();
  json before, after;
  for (const auto& l : r.lines) {
    if (l["event"] != "snapshot") continue;
    if (l["frame"] == hitFrame - 1) before = l;
    if (l["frame"] == hitFrame) after = l;
  }
  ASSERT_FALSE(before.is_null());
  ASSERT_FALSE(after.is_null());
  EXPECT_NE(before["ch"]["monvec"], after["ch"]["monvec"]);
  EXPECT_LT(std::abs(after["ch"]["x"].get<double>()), 7.0);
  EXPECT_TRUE(r.events("input").size() == 1u);  // only the panel's button
  EXPECT_NEAR(r.lines.back()["energy"].get<double>(), 0.08, 1e-6);
}

TEST(CourseRide, AtStageOneTheSolversLineCollectsTheGoalAndTheSkierReachesTheSleigh) {
  // When the run begins: the countdown after the tutorial panel's button.
  const Ride warmup = ride(1, "2.5 press paneltuto01\n", 6.5, nullptr);
  ASSERT_EQ(warmup.code, 0) << warmup.err;
  const double begin = warmup.firstState(1);
  ASSERT_GT(begin, 0);

  // The taps of the line the solver finds, as times: the skier descends at a
  // steady speed from its start.
  const game::RideModel model = game::readRideModel(content());
  const auto layouts = game::readLayouts(content(), "st01");
  game::LineQuery q;
  q.goal = 3;
  q.stopY = -51;
  q.minTapGap = 1.0f;
  q.wantPath = true;
  const game::LineResult line = game::LineSolver(model, layouts[0]).solve(q);
  ASSERT_TRUE(line.found);
  std::vector<double> planned;
  for (const Vec2& t : line.taps) planned.push_back(begin + (model.start.y - t.y) / model.vy());

  // The zombies the stage spawns get in the way of any line: shaken off.
  std::string settings;
  Ride r;
  test::rideShakingOff("2.5 press paneltuto01\n", planned, [&](const std::string& input) {
    r = ride(1, input, 40, &settings);
    return r.lines;
  });
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<int> states;
  for (const auto& e : r.events("state")) states.push_back(e["value"].get<int>());
  EXPECT_EQ(std::count(states.begin(), states.end(), 8), 1);
  EXPECT_EQ(std::count(states.begin(), states.end(), 9), 1);
  EXPECT_EQ(std::count(states.begin(), states.end(), 5), 0);
  const double t8 = r.firstState(8), t9 = r.firstState(9);
  EXPECT_GT(t8, 0);
  EXPECT_GT(t9, t8);
  int pickups = 0;
  for (const auto& g : r.events("gift"))
    if (g["time"].get<double>() < t8) pickups = std::max(pickups, g["gift"].get<int>());
  EXPECT_EQ(pickups, 3);
  ASSERT_EQ(r.events("sleigh").size(), 1u);
  EXPECT_NE(settings.find("stageadd=2"), std::string::npos) << settings;
  EXPECT_NE(settings.find("gamecycle=1"), std::string::npos) << settings;
}

TEST(CourseRide, AGrabShakenOffByTapsLetsGoAndTheViewZoomsBackOut) {
  // A skier who never taps on stage 1 is caught by a spawned zombie (seed
  // 2's first comes its way).
  constexpr int kSeed = 2;
  const char* begin = "2.5 press paneltuto01\n";
  const Ride caught = ride(1, begin, 26, nullptr, {}, kSeed);
  ASSERT_EQ(caught.code, 0) << caught.err;
  const auto grabs = caught.events("grab");
  ASSERT_FALSE(grabs.empty());
  EXPECT_EQ(grabs[0]["kind"], 1);
  const double grabbed = grabs[0]["time"].get<double>();

  std::ostringstream input;
  input << begin;
  const double lastTap = test::shakeOff(input, grabbed);
  const Ride r = ride(1, input.str(), lastTap + 2, nullptr,
                      {"--watch", "imageHandOj", "--watch", "TextTouchC"}, kSeed);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto released = r.events("release");
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released[0]["how"], "taps");
  const double freed = released[0]["time"].get<double>();
  EXPECT_GT(freed, lastTap - 0.02) << "not before the twentieth reversal";
  EXPECT_LE(freed, lastTap + 1 / 60.0 + 1e-6) << "a tap lands in the first frame at its time";
  // Long enough after the release for the zoom-out, and before any other
  // zombie gets its hands on the skier.
  const double settled = freed + 0.8;
  const auto grabsAfter = r.events("grab");
  ASSERT_TRUE(grabsAfter.size() == 1 || grabsAfter[1]["time"].get<double>() > settled);

  double smallest = 100;
  json held, after;
  for (const auto& l : r.lines) {
    if (l["event"] != "snapshot") continue;
    const double t = l["time"].get<double>();
    if (t > grabbed && t < freed) {
      smallest = std::min(smallest, l["camera"]["size"].get<double>());
      if (held.is_null() && t > grabbed + 1.5) held = l;
    }
    if (after.is_null() && t >= settled) after = l;
  }
  // Zoomed in on the hold, with the hand and the count beside the skier.
  EXPECT_NEAR(smallest, 9.64, 1e-4);
  ASSERT_FALSE(held.is_null());
  EXPECT_TRUE(held["watch"]["imageHandOj"]["active"].get<bool>());
  EXPECT_TRUE(held["ch"]["eat"].get<bool>());
  EXPECT_EQ(held["ch"]["sp"], 2.0);
  EXPECT_LT(held["energy"].get<double>(), 0.1);
  EXPECT_NE(held["watch"]["TextTouchC"]["text"], "20") << "the count goes down with the taps";
  // Let go: back out to the standard view, riding at full speed again.
  ASSERT_FALSE(after.is_null());
  EXPECT_EQ(float(after["camera"]["size"].get<double>()), game::view_size::kStandard);
  EXPECT_FALSE(after["watch"]["imageHandOj"]["active"].get<bool>());
  EXPECT_FALSE(after["ch"]["eat"].get<bool>());
  EXPECT_EQ(after["ch"]["sp"], 8.0);
  EXPECT_EQ(after["touchfast"], 20);
  EXPECT_GT(after["energy"].get<double>(), 0);
  EXPECT_EQ(after["state"], 2);
}

// The times of the knocks in a ride of stage 2 on `contentDir` whose only
// tap, after the tree panel's button, comes at `tap` seconds.
std::vector<double> stageTwoKnocks(const std::string& contentDir, double tap) {
  const fl::test::ScratchFolder dir{"knocks"};
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "settings.txt") << "tuto=1\ngamecycle=1\nstageadd=2\n";
  std::ofstream(dir / "input.txt") << "2 press paneltuto02A\n" << tap << " tap\n";
  std::string err;
  const int code = test::runProgram(
      {"frostline", "--headless", "--scene", "game", "--seconds", "17", "--seed", "1", "--input",
       (dir / "input.txt").string(), "--trace", (dir / "trace.jsonl").string(), "--data-dir",
       (dir / "data").string(), "--content", contentDir},
      err);
  EXPECT_EQ(code, 0) << err;
  std::vector<double> knocks;
  std::ifstream trace(dir / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) {
    const json j = json::parse(line);
    if (j["event"] == "hit") knocks.push_back(j["time"].get<double>());
  }
  return knocks;
}

// The quickest second knock that came with no tap since the first.
double quickestUntappedSecondKnock(const std::vector<double>& knocks, double tap) {
  double quickest = 1e9;
  for (std::size_t i = 1; i < knocks.size(); ++i)
    if (!(knocks[i - 1] < tap && tap < knocks[i]))
      quickest = std::min(quickest, knocks[i] - knocks[i - 1]);
  return quickest;
}

TEST(CourseRide, StageTwosFirstTreeNoLongerPinballsTheSkierAgainstTheEdge) {
  // Where it stood, one tap sent the skier down between the tree and the
  // edge: knock after knock, the bar emptied.
  const EditedContent old("st01/stage002.txt", kStageTwoTree, kStageTwoOldTree);
  const std::vector<double> before = stageTwoKnocks(old.dir.string(), 9.9);
  ASSERT_GE(before.size(), 3u);
  EXPECT_LT(before.back() - before.front(), 2.0);
  EXPECT_LT(quickestUntappedSecondKnock(before, 9.9), game::kPocketWindow);

  // Where it stands now, no single tap from the start of the ride until
  // the skier is past it leads to two knocks a second apart without
  // another tap between them.
  for (int i = 0; i <= 40; ++i) {
    const double tap = 6.0 + 0.2 * i;
    EXPECT_GE(quickestUntappedSecondKnock(stageTwoKnocks(FROSTLINE_CONTENT_DIR, tap), tap),
              game::kPocketWindow)
        << "tap at " << tap;
  }
}

}  // namespace
}  // namespace fl
