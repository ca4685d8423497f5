#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/run/RunRecords.h"
#include "game/run/RunRig.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardManager.h"
#include "platform/ScriptedGameServices.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;

// The records on their own: a world with its settings, a run context and
// the two objects the records show. No controller, no stage scenes.
struct RecordsRig {
  Engine engine;
  TestRun run{engine};
  SceneObject* newRecord = &engine.createObject("newRecordtext");
  SceneObject* ratePanel = &engine.createObject("panelrate");
  ObjectRef newRecordRef = newRecord, ratePanelRef = ratePanel;
  std::string store = "store://frostline", otherGames = "https://example.org/games";
  RunRecords records{engine, run.values, newRecordRef, ratePanelRef, {store, otherGames}};
  RecordsRig() { engine.setLogToStderr(false); }
};

TEST(Records, FreshInstallStartsAtStageOneWithNothingUnlocked) {
  RunRig r;
  r.start();
  const auto& rec = r.gm->records().stored();
  EXPECT_EQ(rec.topstage, 1);
  EXPECT_EQ(rec.clear, 0);
  EXPECT_EQ(rec.rate, 0);
  EXPECT_EQ(rec.ach01 + rec.ach02 + rec.ach03 + rec.ach04 + rec.ach05, 0);
  EXPECT_EQ(liveRun().cycle, 1);
  EXPECT_EQ(liveRun().stageInCycle, 1);
  EXPECT_EQ(liveRun().stage, 1);
  EXPECT_EQ(liveRun().giftGoal, 3);
  EXPECT_EQ(r.loaded(), (std::vector<std::string>{"st01"}));
}

TEST(Records, TopScoreStoresAndShowsOnlyANewBest) {
  struct Case {
    int storedTop;  // 0: never stored
    int stage;
    int storedAfter;  // 0: still not stored
    bool shown;
  };
  const Case cases[] = {
      {0, 1, 0, false},  // the first game over on a fresh install beats nothing
      {0, 2, 2, true},  {5, 6, 6, true},       {6, 6, 6, false},
      {9, 3, 9, false}, {100, 101, 101, true},  // clearing the last stage records 101
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.storedTop) + " stage " + std::to_string(c.stage));
    RunRig r;
    if (c.storedTop) r.engine.settings().setInt("topstage", c.storedTop);
    r.start();
    liveRun().stage = c.stage;
    r.act(RunState::GameOver);
    EXPECT_EQ(r.engine.settings().getInt("topstage", 0), c.storedAfter);
    EXPECT_FALSE(r.newRecord->activeSelf()) << "the label waits for the panel";
    r.act(RunState::RecordResult);
    EXPECT_EQ(r.newRecord->activeSelf(), c.shown);
  }
}

TEST(Records, ClearingRecordsTheStageReached) {
  RunRig r;
  r.stored(1, 5);
  r.engine.settings().setInt("topstage", 5);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  EXPECT_EQ(r.engine.settings().getInt("topstage", 0), 6);
}

TEST(Records, MilestoneTable) {
  struct Case {
    int stage;
    int unlocked;  // which of ach01..ach05 is stored as 1 (0: none)
    int due;
  };
  const Case cases[] = {
      {20, 0, 1}, {20, 1, 0}, {40, 0, 2}, {40, 1, 2}, {60, 0, 3},  {80, 0, 4},
      {99, 0, 5}, {99, 5, 0}, {19, 0, 0}, {21, 0, 0}, {100, 0, 0}, {101, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " unlocked " + std::to_string(c.unlocked));
    RecordsRig r;
    if (c.unlocked) r.engine.settings().setInt("ach0" + std::to_string(c.unlocked), 1);
    r.records.load();
    r.run.values.stage = c.stage;
    EXPECT_EQ(r.records.dueAchievement(), c.due);
  }
}

TEST(Records, ClearingStageNineteenReachesTheFirstMilestone) {
  RunRig r;
  r.stored(2, 9);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  EXPECT_EQ(liveRun().stage, 20);
  EXPECT_EQ(r.gm->records().dueAchievement(), 1);
}

// The identifiers a LeaderboardManager's first load would have filled in.
ScriptedGameServices& servicesWithIds() {
  GameServiceIds& ids = GameServiceIds::of(*World::current());
  ids.leaderboard_frostline_high_stage = "best";
  ids.achievement_stage_20 = "a20";
  ids.achievement_stage_99 = "a99";
  LeaderboardManager::SetAchieveId();
  return dynamic_cast<ScriptedGameServices&>(Platform::current().gameServices());
}

TEST(Records, ANewBestStageIsPostedToTheLeaderboardAndNothingElseIs) {
  struct Case {
    int storedTop, stage;
    bool posted;
  };
  for (const Case c : {Case{5, 6, true}, Case{6, 6, false}, Case{0, 1, false}}) {
    SCOPED_TRACE("record " + std::to_string(c.storedTop) + " stage " + std::to_string(c.stage));
    RunRig r;
    auto& services = servicesWithIds();
    if (c.storedTop) r.engine.settings().setInt("topstage", c.storedTop);
    r.start();
    liveRun().stage = c.stage;
    r.act(RunState::GameOver);
    std::vector<ScriptedGameServices::Call> posts;
    for (const auto& call : services.calls())
      if (call.op == "score") posts.push_back(call);
    ASSERT_EQ(posts.size(), c.posted ? 1u : 0u);
    if (!c.posted) continue;
    EXPECT_EQ(posts[0].id, "best");
    EXPECT_EQ(posts[0].value, c.stage);
  }
}

// The result panels answer taps before they finish opening: Next on the
// clear panel, Retry on the game-over one. Whatever the player taps, and
// however soon, the record the attempt earned is kept and posted.
TEST(Records, ATapBeforeTheResultPanelHasOpenedStillKeepsTheRecord) {
  struct Case {
    const char* what;
    int stageAdd;  // progress stored in cycle 1
    int end;       // StageCleared or GameOver
    int record;    // the stage stored and posted
  };
  const Case cases[] = {
      {"Next on the clear panel", 5, RunState::StageCleared, 6},
      {"Retry on the game-over panel", 7, RunState::GameOver, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRig r;
    auto& services = servicesWithIds();
    r.stored(1, c.stageAdd);
    r.engine.settings().setInt("topstage", 5);
    r.start();
    r.act(RunState::BeginRun);
    r.act(c.end);
    r.gm->restart();  // before any panel end could write 7
    r.step();
    EXPECT_EQ(r.engine.settings().getInt("topstage", 0), c.record);
    std::vector<double> posted;
    for (const auto& call : services.calls())
      if (call.op == "score") posted.push_back(call.value);
    EXPECT_EQ(posted, std::vector<double>{double(c.record)});
    // A panel end that still arrives belongs to no result of the new attempt.
    r.act(RunState::RecordResult);
    EXPECT_FALSE(r.newRecord->activeSelf());
  }
}

TEST(Records, ReachingAMilestoneReportsItUntilThePlatformAcceptsIt) {
  RunRig r;
  auto& services = servicesWithIds();
  services.setMode(ServicesMode::Fail);
  r.stored(10, 8);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);  // clears stage 98, reaches 99
  r.step();
  EXPECT_EQ(liveRun().stage, 99);
  std::vector<std::string> reported;
  for (const auto& call : services.calls())
    if (call.op == "progress") reported.push_back(call.id);
  EXPECT_EQ(reported, std::vector<std::string>{"a99"});
  EXPECT_EQ(r.engine.settings().getInt("ach05", 0), 0) << "rejected: nothing stored";

  // The next attempt that reaches the stage reports again; this time it holds.
  services.setMode(ServicesMode::Ok);
  r.stored(10, 8);
  r.gm->restart();
  r.step();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  r.step();
  EXPECT_EQ(r.engine.settings().getInt("ach05", 0), 1);

  // Once stored, the milestone is never reported again.
  const std::size_t reports = services.calls().size();
  r.stored(10, 8);
  r.gm->restart();
  r.step();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  r.step();
  for (std::size_t i = reports; i < services.calls().size(); ++i)
    EXPECT_NE(services.calls()[i].op, "progress");
}

TEST(Records, RatePanelShowsOnItsStagesUntilRated) {
  struct Case {
    int rate, stage;
    bool before, after;
  };
  const Case cases[] = {
      {0, 32, false, true}, {0, 12, false, true},  {0, 92, false, true}, {0, 33, true, false},
      {0, 1, true, false},  {1, 32, false, false}, {1, 33, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + " stage " + std::to_string(c.stage));
    RecordsRig r;
    r.engine.settings().setInt("rate", c.rate);
    r.records.load();
    r.run.values.stage = c.stage;
    r.ratePanel->setActive(c.before);
    r.records.showRatePanel();
    EXPECT_EQ(r.ratePanel->activeSelf(), c.after);
  }
}

TEST(Records, RatingStoresItAndOpensTheStorePage) {
  RunRig r;
  r.start();
  r.gm->rate();
  EXPECT_EQ(r.engine.settings().getInt("rate", 0), 1);
  EXPECT_EQ(r.opened, (std::vector<std::string>{"store://frostline"}));
  // The prompt stays away from the next set-up on.
  r.gm->restart();
  r.step();
  liveRun().stage = 32;
  r.gm->showRatePanel();
  EXPECT_FALSE(r.ratePanel->activeSelf());
}

TEST(Records, GoLinkChoosesASceneOrThePage) {
  struct Case {
    int a;
    std::vector<std::string> loaded;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {1, {"opening"}, {}}, {2, {"ending"}, {}}, {3, {"st01"}, {"https://example.org/games"}},
      {0, {"st01"}, {}},    {4, {"st01"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("GoLink " + std::to_string(c.a));
    RunRig r;
    r.start();
    r.gm->openLink(c.a);
    r.step();
    EXPECT_EQ(r.loaded(), c.loaded);
    EXPECT_EQ(r.opened, c.opened);
  }
}

}  // namespace
}  // namespace fl::game
