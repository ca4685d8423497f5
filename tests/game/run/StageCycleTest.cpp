/*
 * Checks how a run moves through its cycles of ten stages and when, where and how fast the spawner
 * puts out zombies. Tests of one stage step place the position straight into the run with
 * StageRig::at and call the stage object directly. Tests that need stored settings, restarts or
 * spawning go through RunRig: a position is stored before start() reads it, then act() moves the
 * run between states. Outcomes are read back from the live run, the settings, the loaded scene
 * list or the captured spawn events. The expected rows are literal numbers, so retuning the
 * difficulty or hazard tables means changing them here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/run/RunRig.h"
#include "game/run/StageRig.h"
#include "game/zombies/CommonZombie.h"
#include "tests/game/TestRun.h"
#include "tests/support/ScratchFolder.h"

namespace fl::game {
namespace {

using test::RunRig;
using test::StageRig;
using test::TraceCapture;

TEST(StageCycle, DifficultyRowsWithTheFirstStageColumn) {
  struct Case {
    int cycle, stageadd;
    int gifts;
    float maketime, smin, smax, rmax;
  };
  const Case cases[] = {
      {1, 1, 3, 4, 9, 13, 22},        {2, 2, 3, 9, 9, 10, 20},    {3, 1, 5, 3.5f, 10, 13.5f, 24},
      {4, 10, 5, 8, 9, 10.5f, 22},    {6, 1, 7, 3, 11, 14, 26},   {5, 7, 7, 7, 9, 11, 24},
      {7, 1, 9, 2.5f, 12, 14.5f, 28}, {8, 4, 9, 6, 9, 11.5f, 26}, {10, 1, 12, 2, 13, 15, 30},
      {9, 9, 12, 5, 9, 12, 28},
  };
  // One rig serves all the rows, so a value that applyCycle failed to replace would show up as the
  // previous row's number.
  StageRig r;
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    r.at(c.cycle, c.stageadd);
    r.stages.applyCycle();
    const auto& d = r.stages.difficulty();
    EXPECT_EQ(liveRun().giftGoal, c.gifts);
    EXPECT_FLOAT_EQ(d.maketime, c.maketime);
    EXPECT_FLOAT_EQ(d.zspeedmin, c.smin);
    EXPECT_FLOAT_EQ(d.zspeedmax, c.smax);
    // The lower heading bound is 15 in each row, which is why the table has no column for it.
    EXPECT_FLOAT_EQ(d.zrotatemin, 15);
    EXPECT_FLOAT_EQ(d.zrotatemax, c.rmax);
  }
}

TEST(StageCycle, CycleOutsideTheTableKeepsThePreviousDifficulty) {
  StageRig r;
  r.at(5, 1);
  r.stages.applyCycle();
  // Cycle 5 stage 1 left 7 gifts and a maketime of 3. Clamping 11 to cycle 10 would give 12 gifts
  // instead, so the check tells keeping the old values from clamping.
  for (int cycle : {0, 11, -2}) {
    r.at(cycle, 2);
    r.stages.applyCycle();
    EXPECT_EQ(liveRun().giftGoal, 7) << cycle;
    EXPECT_FLOAT_EQ(r.stages.difficulty().maketime, 3) << cycle;
  }
}

TEST(StageCycle, HazardTableRemovesTheStagesTaggedObjects) {
  struct Case {
    int cycle, stageadd;
    const char* removed;  // null: nothing
  };
  // Both cycle and stage decide: stage 5 clears "zombie002" in cycle 1 but nothing in cycle 2, and
  // stage 7 clears "sball" in cycle 2 but nothing in cycle 1.
  const Case cases[] = {
      {1, 5, "zombie002"}, {3, 6, "zombie002"}, {1, 9, "smball"}, {9, 10, "smball"},
      {2, 7, "sball"},     {10, 8, "sball"},    {2, 5, nullptr},  {1, 7, nullptr},
      {4, 9, nullptr},     {1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    // A fresh rig for each row, since objects switched off by one row would still be off in the
    // next.
    StageRig r;
    std::vector<SceneObject*> hazards;
    // Two objects per tag, so clearing just the first match fails the test.
    for (const char* tag : {"zombie002", "smball", "sball"})
      for (int i = 0; i < 2; ++i) {
        SceneObject& o = r.engine.createObject(tag);
        o.setTag(tag);
        hazards.push_back(&o);
      }
    r.at(c.cycle, c.stageadd);
    r.stages.applyCycle();
    for (SceneObject* o : hazards) {
      // The null test must come first: it keeps a row that removes nothing from comparing the tag
      // with a null pointer. Removed here means inactive, and the object is still there to be
      // read.
      const bool gone = c.removed && o->tag() == c.removed;
      EXPECT_EQ(o->activeSelf(), !gone) << o->tag();
    }
  }
}

TEST(StageCycle, LoadSceneAddPicksTheCyclesScene) {
  struct Case {
    int cycle;
    std::vector<std::string> loaded;
  };
  // Odd cycles in these rows load "st01" and even ones "st02". Cycle 11 comes after the last
  // playable cycle and loads the ending, while 0 and 12 load nothing.
  const Case cases[] = {
      {1, {"st01"}},    {2, {"st02"}}, {9, {"st01"}}, {10, {"st02"}},
      {11, {"ending"}}, {0, {}},       {12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle));
    StageRig r;
    liveRun().cycle = c.cycle;
    r.stages.loadStageScene();
    r.step();
    EXPECT_EQ(r.loaded(), c.loaded);
    // The default of 0 stands for a key not written, so this also checks that an ordinary stage
    // leaves "stageclear" alone.
    EXPECT_EQ(r.engine.settings().getInt("stageclear", 0), c.cycle == 11 ? 1 : 0);
  }
}

TEST(StageCycle, UnLoadSceneNamesTheScenePlayed) {
  struct Case {
    int cycle, stageadd;
    std::vector<std::string> left;
  };
  // Stage 11 means the cycle was already advanced, so the scene played belongs to the cycle
  // before. At (2, 11) that is cycle 1's "st01", which leaves "st02"; at (2, 3) it is cycle 2's
  // own "st02", which leaves "st01". Cycles 11 and 0 at stage 1 unload neither.
  const Case cases[] = {
      {1, 3, {"st02"}},   {1, 11, {"st01"}}, {2, 3, {"st01"}},          {2, 11, {"st02"}},
      {10, 11, {"st02"}}, {9, 10, {"st02"}}, {11, 1, {"st01", "st02"}}, {0, 1, {"st01", "st02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    StageRig r;
    // Both scenes are loaded first, so unloading the wrong one is seen as well as unloading none.
    r.engine.scenes().loadAdditive("st01");
    r.engine.scenes().loadAdditive("st02");
    r.step();
    r.at(c.cycle, c.stageadd);
    r.stages.unloadStageScene();
    r.step();
    EXPECT_EQ(r.loaded(), c.left);
  }
}

TEST(StageCycle, NextStageAdvancesAndStores) {
  struct Case {
    int cycle, stageadd;
    int stage, cycleAfter, stageaddAfter, storedCycle, storedStageadd;
  };
  // The stage expected is (cycle - 1) * 10 + stageadd + 1: (1, 9) gives 10 and (10, 10) gives 101.
  const Case cases[] = {
      {1, 9, 10, 1, 10, 1, 10},  // within a cycle the stored cycle stays untouched (default 1)
      {1, 10, 11, 2, 11, 2, 1},  // a cycle's end: the static keeps 11 until the next set-up
      {10, 10, 101, 11, 11, 11, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    StageRig r;
    r.at(c.cycle, c.stageadd);
    r.stages.countStage();
    r.stages.advance();
    EXPECT_EQ(liveRun().stage, c.stage);
    EXPECT_EQ(liveRun().cycle, c.cycleAfter);
    EXPECT_EQ(liveRun().stageInCycle, c.stageaddAfter);
    EXPECT_EQ(r.engine.settings().getInt("gamecycle", 1), c.storedCycle);
    EXPECT_EQ(r.engine.settings().getInt("stageadd", 1), c.storedStageadd);
  }
}

// A kill can land between any two writes. Each write names its temporary
// file first, so the name hook sees the file as a kill just before that write
// would leave it; with the file after the last write, that is every state a
// kill during the stage advance can leave. Each must be the old position or
// the new one: a cycle's end written key by key once left the next cycle
// with a stage past its end, ten stages on.
TEST(StageCycle, AKillAtAnyWriteOfTheAdvanceLeavesTheOldOrTheNewStage) {
  struct Case {
    int cycle, stageadd;
    std::pair<int, int> after;  // stored (gamecycle, stageadd)
  };
  const Case cases[] = {{1, 9, {1, 10}}, {1, 10, {2, 1}}, {9, 10, {10, 1}}, {10, 10, {11, 1}}};
  namespace fs = std::filesystem;
  const fl::test::ScratchFolder dir{"advance"};
  // Reads the position from the file on disk rather than from the Settings object, whose memory a
  // kill would lose. Text that does not parse gives nullopt, and a missing key counts as 1, the
  // same default the other tests read with.
  const auto position = [&]() -> std::optional<std::pair<int, int>> {
    std::ifstream in(dir / Settings::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    const auto v = Settings::parse(text.str());
    if (!v) return std::nullopt;
    const auto get = [&](const char* k) { return v->count(k) ? v->at(k) : 1; };
    return std::pair{get("gamecycle"), get("stageadd")};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    StageRig r;
    Settings& s = r.engine.settings();
    // The folder is shared by the rows, so the file left by the previous one has to go before this
    // one opens it.
    fs::remove(dir / Settings::kFileName);
    ASSERT_TRUE(s.open(dir.string()));
    // The starting position is written before the name hook is set, so the states recorded below
    // belong to the advance alone.
    s.setInt("gamecycle", c.cycle);
    s.setInt("stageadd", c.stageadd);
    r.at(c.cycle, c.stageadd);
    r.stages.countStage();
    std::vector<std::optional<std::pair<int, int>>> seen;
    int writes = 0;
    s.setTemporaryNames([&] {
      // The position is recorded before the name is returned, while the file is still as the
      // previous write left it.
      seen.push_back(position());
      return "settings.txt.tmp.advance." + std::to_string(++writes);
    });
    r.stages.advance();
    ASSERT_TRUE(s.lastWriteOk());
    seen.push_back(position());
    EXPECT_EQ(seen.back(), c.after);
    // With a single write, seen holds the old position and then the new one. The last entry is the
    // file after the final write, so no write follows it.
    for (std::size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE("killed before write " + std::to_string(i + 1));
      ASSERT_TRUE(seen[i]);
      EXPECT_TRUE(*seen[i] == std::pair(c.cycle, c.stageadd) || *seen[i] == c.after)
          << "gamecycle=" << seen[i]->first << " stageadd=" << seen[i]->second;
    }
  }
}

// Position (10, 10) is stage 100. Clearing it moves the run to cycle 11, which the set-up after
// restart() turns into the ending. The exact list also fails if a stage scene is still loaded.
TEST(StageCycle, AfterStageHundredTheNextSetUpLoadsTheEnding) {
  RunRig r;
  r.stored(10, 10);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  EXPECT_EQ(liveRun().stage, 101);
  r.gm->restart();
  r.step();
  EXPECT_EQ(r.loaded(), (std::vector<std::string>{"ending"}));
  EXPECT_EQ(r.engine.settings().getInt("stageclear", 0), 1);
}

// A stored cycle or stage no game wrote (an edited file) reads as missing:
// the run starts from stage 1 rather than overflowing the stage number.
TEST(StageCycle, StoredValuesOutsideTheirRangeStartFromStageOne) {
  struct Case {
    const char* what;
    int cycle, stageInCycle;
  };
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, so
  // negating it would not be an int literal.
  const Case cases[] = {
      {"the largest int as the cycle", 2147483647, 1},
      {"the smallest int as the cycle", -2147483647 - 1, 1},
      {"a stage past the cycle's", 1, 2147483647},
      {"cycle zero", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRig r;
    r.stored(c.cycle, c.stageInCycle);
    r.start();
    EXPECT_EQ(liveRun().cycle, 1);
    EXPECT_EQ(liveRun().stage, 1);
  }
  // Cycle 11 is the upper edge of the accepted range: finishing cycle 10 stores it, so rejecting
  // it would send a finished run back to stage 1.
  RunRig r;
  r.stored(11, 11);
  r.start();
  EXPECT_EQ(r.engine.session<RunContext>().cycle, 11) << "the ending's cycle is in range";
}

// --- the spawner ------------------------------------------------------------------

// Game times of the pool's spawn events over the first `seconds` of a run.
std::vector<double> spawnTimes(RunRig& r, TraceCapture& trace, double seconds) {
  r.act(RunState::BeginRun);
  // Taken after the run begins, so the times returned count from the start of play and not from
  // the set-up.
  const double t0 = r.engine.time().time;
  r.runUntil(t0 + seconds);
  std::vector<double> out;
  for (const auto& e : trace.events("spawn")) out.push_back(e["time"].get<double>() - t0);
  return out;
}

TEST(Spawner, PeriodIsMaketimeAboveThreeAndMaketimePlusATenthAtOrBelow) {
  struct Case {
    int cycle, stageadd;
    std::vector<double> times;
  };
  // The first wait is 3 s, or maketime when that is shorter; the period applies from then on.
  // Maketime 4 gives 3, 7, 11, while maketime 3 gives 3, 6.1, 9.2 and maketime 2 gives 2, 4.1,
  // 6.2.
  const Case cases[] = {
      {1, 1, {3, 7, 11}},     // maketime 4
      {1, 2, {3, 12}},        // 9
      {5, 1, {3, 6.1, 9.2}},  // 3
      {9, 1, {2, 4.1, 6.2}},  // 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageadd));
    RunRig r;
    TraceCapture trace(r.engine.trace());
    r.addPool(10, false);
    r.stored(c.cycle, c.stageadd);
    r.start();
    // The extra half second lets the last expected pass land but is shorter than any period here,
    // so a further spawn means a wrong period.
    const auto got = spawnTimes(r, trace, c.times.back() + 0.5);
    ASSERT_EQ(got.size(), c.times.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.times[i], 1.5 * RunRig::kDt) << i;
  }
}

TEST(Spawner, PlacesTheZombieAboveTheAnchorWithTheStagesSpeedAndHeading) {
  RunRig r;
  TraceCapture trace(r.engine.trace());
  ObjectPooler& pool = r.addPool(10, false);
  r.start();  // stage 1: speeds 9..13, headings 15..22
  r.act(RunState::BeginRun);
  // This is absolute game time, not time since the run began. It takes in the passes due 3, 7 and
  // 11 s into the run and stops before the one at 15.
  r.runUntil(12);
  const auto spawns = trace.events("spawn");
  ASSERT_EQ(spawns.size(), 3u);
  const float anchorX = liveRun().spawnAnchor.x;
  // Without a positive anchor the range from 0 to anchorX checked below would be empty or a single
  // point.
  ASSERT_GT(anchorX, 0);
  for (const auto& e : spawns) {
    EXPECT_GE(e["x"].get<float>(), 0);
    EXPECT_LE(e["x"].get<float>(), anchorX);
  }
  int active = 0;
  for (const ObjectRef& ref : pool.pooledObjects) {
    SceneObject* z = ref.get();
    // The pool also holds zombies not yet sent out, and those carry no heading or speed from a
    // spawn.
    if (!z || !z->activeSelf()) continue;
    ++active;
    const float heading = z->euler().z;
    EXPECT_GE(heading, 15);
    EXPECT_LE(heading, 22);
    const float speed = z->getComponent<CommonZombie>()->speed;
    EXPECT_GE(speed, 9);
    EXPECT_LE(speed, 13);
  }
  EXPECT_EQ(active, 3);
}

TEST(Spawner, EmptyPoolSkipsThePassAndTheNextComesOnTime) {
  RunRig r;
  TraceCapture trace(r.engine.trace());
  ObjectPooler& pool = r.addPool(1, false);
  r.start();  // maketime 4: passes at 3, 7, 11
  r.act(RunState::BeginRun);
  const double t0 = r.engine.time().time;
  // The pass at 3 takes the single zombie and the pass at 7 finds none, so by 8 one pass has been
  // skipped.
  r.runUntil(t0 + 8);
  ASSERT_EQ(pool.pooledObjects.size(), 1u);
  pool.pooledObjects[0]->setActive(false);  // back in the pool after the skipped pass
  r.runUntil(t0 + 11.5);
  std::vector<double> times;
  for (const auto& e : trace.events("spawn")) times.push_back(e["time"].get<double>() - t0);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[0], 3, 1.5 * RunRig::kDt);
  // The second spawn comes at 11, on the old rhythm: freeing the zombie at 8 neither triggers a
  // spawn at once nor restarts the wait.
  EXPECT_NEAR(times[1], 11, 1.5 * RunRig::kDt);
  EXPECT_EQ(r.gm->runningRoutines("GoBox"), 1) << "the spawner keeps running";
}

TEST(Spawner, StopsWithTheRunAndStartsAnewAfterAContinue) {
  RunRig r;
  TraceCapture trace(r.engine.trace());
  r.addPool(10, false);
  r.start();
  r.act(RunState::BeginRun);
  // Stops half a second short of the first pass at 3 s, so a wait that outlived the stop would
  // spawn during the 10 s that follow.
  r.runUntil(r.engine.time().time + 2.5);
  r.act(RunState::ContinueOffered);
  r.runUntil(r.engine.time().time + 10);
  EXPECT_TRUE(trace.events("spawn").empty()) << "a stopped run spawns nothing";
  r.act(RunState::Resume);
  const double t0 = r.engine.time().time;
  r.runUntil(t0 + 3.5);
  const auto spawns = trace.events("spawn");
  // The trace covers the whole test, so one event means nothing spawned before the resume either.
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_NEAR(spawns[0]["time"].get<double>() - t0, 3, 1.5 * RunRig::kDt)
      << "the first pass waits its full 3 s again";
}

}  // namespace
}  // namespace fl::game
