/*
 * Drives the run controller by writing numbered run states and checks what it does to panels,
 * routines, stored progress and the live run values. A test builds a RunRig, stores progress or
 * dirties values, wakes the controller with start(), then uses act() to write one state and run
 * one frame. A state written during a frame is therefore still waiting when act() returns, which
 * is why the expected next value matters as much as the visible effect. Further tests cover the
 * set-up of an attempt, freeing a held or trapped skier, scene changes and the snapshot that lives
 * as long as the controller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Snapshot.h"
#include "game/course/GiftCounterAnchor.h"
#include "game/run/RunRig.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;
using test::TraceCapture;

bool on(const SceneObject* o) {
  return o->activeSelf();
}

// --- the run-state table --------------------------------------------------------

struct Row {
  // Written to the run state by act(), which then runs a single frame.
  int value;
  // The state left after that one frame, not where the run finally settles: CharacterDown leaves
  // ContinueOffered behind, and the next frame would act on it.
  int next;
  // May be null when the state needs no preparation; the loop tests it before calling.
  std::function<void(RunRig&)> arrange;  // runs after the set-up, before the write
  // Called without a null test, so a row has to supply one.
  std::function<void(RunRig&)> check;
};

// Uses one frame and leaves the run in Running, as the BeginRun row shows, so a row that calls it
// starts from a moving skier.
void startRun(RunRig& r) {
  r.act(RunState::BeginRun);
}

TEST(RunStateTable, EachRowActsAndWritesItsNextValue) {
  // The descent moves the character in the routine pass, after the update,
  // so a running frame copies where the character was when the frame began.
  Vec3 chBefore;
  const Row rows[] = {
      {RunState::BeginRun, RunState::Running,
       [](RunRig& r) {
         // Set-up has already put the anchor on its start place. Moving it onto the camera first
         // means the check can pass only if BeginRun puts it back.
         r.spawnAnchorObject->setLocalPosition({0, 0, 0});
       },
       [](RunRig& r) {
         EXPECT_TRUE(on(r.skierObject));
         EXPECT_TRUE(on(r.energyBarHolder));
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 1);
         EXPECT_EQ(r.spawnAnchorObject->position(), r.spawnAnchorStart->position())
             << "setpo back on its start place";
         EXPECT_TRUE(on(r.doneLabel));
         EXPECT_FALSE(on(r.done));
       }},
      {RunState::Running, RunState::Running,
       [&](RunRig& r) {
         startRun(r);
         r.step(5);
         // A scale unlike the default makes the copy onto the energy bar's holder visible.
         r.skierObject->setLocalScale({2, 2, 1});
         // Must be read last, just before the frame under test: the bar is compared with this
         // position, not with where the skier stands once that frame has moved it.
         chBefore = r.skierObject->position();
       },
       [&](RunRig& r) {
         EXPECT_EQ(liveRun().spawnAnchor, r.spawnAnchorObject->position());
         EXPECT_EQ(r.energyBarHolder->position(), chBefore);
         EXPECT_EQ(r.energyBarHolder->localScale(), (Vec3{2, 2, 1}));
         // Height falls on the way down, so distance is start height minus current height: a skier
         // 2 units below the start has a distance of 2.
         EXPECT_FLOAT_EQ(liveRun().distance, Skier::kStartPoint.y - chBefore.y);
         EXPECT_GT(liveRun().distance, 0.0f) << "the skier has descended";
       }},
      {RunState::ContinueOffered, RunState::Idle, [](RunRig& r) { startRun(r); },
       [](RunRig& r) {
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 0);
         EXPECT_EQ(r.skier->runningRoutines(), 0) << "the descent stops";
         EXPECT_FALSE(on(r.imageHand));
         EXPECT_TRUE(on(r.continuePanel)) << "the continue panel stays up";
       }},
      {RunState::Resume, RunState::Running,
       [](RunRig& r) {
         startRun(r);
         r.act(RunState::ContinueOffered);
         // Below the 0.1 that Resume is expected to give back, so the refill shows up as a change.
         r.energyBar->setLocalScale({0.02f, 1, 1});
       },
       [](RunRig& r) {
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 1);
         EXPECT_EQ(r.energyBar->localScale(), (Vec3{0.1f, 1, 1}));
       }},
      {RunState::GameOver, RunState::Idle, [](RunRig& r) { startRun(r); },
       [](RunRig& r) {
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 0);
         EXPECT_FALSE(on(r.imageHand));
         EXPECT_FALSE(on(r.topLine));
         EXPECT_FALSE(on(r.continuePanel));
         EXPECT_TRUE(on(r.gameOverPanel));
       }},
      {RunState::ContinueLapsed, RunState::Idle, nullptr,
       [](RunRig& r) {
         EXPECT_TRUE(on(r.countOj));
         // The same countdown object serves two states. go() tells them apart: ContinueLapsed
         // counts from 5 towards the game over, StartCountdown counts from 3 towards the run.
         EXPECT_EQ(r.count->go(), CountStart::kGoGameOver);
         EXPECT_EQ(r.countOj->getComponent<Text>()->text(), "5");
       }},
      {RunState::RecordResult, RunState::Idle,
       [](RunRig& r) {
         startRun(r);
         r.act(RunState::StageCleared);  // reaches stage 2, a new best
       },
       [](RunRig& r) { EXPECT_TRUE(on(r.newRecord)); }},
      {RunState::GiftGoalMet, RunState::Running,
       [](RunRig& r) {
         // Both labels start the wrong way round, so the row has to switch each of them.
         r.done->setActive(false);
         r.doneLabel->setActive(true);
       },
       [](RunRig& r) {
         EXPECT_TRUE(on(r.done));
         EXPECT_FALSE(on(r.doneLabel));
         EXPECT_TRUE(liveRun().goalMet);
       }},
      {RunState::StageCleared, RunState::Idle, [](RunRig& r) { startRun(r); },
       [](RunRig& r) {
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 0);
         EXPECT_TRUE(on(r.clearPanel));
         EXPECT_EQ(liveRun().stage, 2);
         EXPECT_EQ(liveRun().stageInCycle, 2);
         // From a fresh install, clearing stage 1 stores 2 both as progress within the cycle and
         // as the best stage, already in the frame of the clear.
         EXPECT_EQ(r.engine.settings().getInt("stageadd", 0), 2);
         EXPECT_EQ(r.engine.settings().getInt("topstage", 0), 2);
         EXPECT_FALSE(on(r.newRecord)) << "the label waits for the panel";
       }},
      {RunState::CharacterDown, RunState::ContinueOffered,
       [](RunRig& r) {
         startRun(r);
         // Hidden by hand first, so finding it on afterwards proves that this row opened it.
         r.continuePanel->setActive(false);
       },
       [](RunRig& r) {
         EXPECT_TRUE(on(r.continuePanel)) << "the continue is offered";
         EXPECT_TRUE(r.gm->continueOffer().open());
         EXPECT_EQ(r.gm->runningRoutines("GoBox"), 1) << "the stop comes with 3, a frame later";
       }},
      {RunState::CharacterDown, RunState::GameOver,
       [](RunRig& r) {
         startRun(r);
         r.continuePanel->setActive(false);
         // An attempt starts with continues at 1. At 2 the same CharacterDown value takes the
         // other branch and leads to GameOver without an offer.
         liveRun().continues = 2;
       },
       [](RunRig& r) {
         EXPECT_FALSE(on(r.continuePanel)) << "this attempt had its continue";
         EXPECT_FALSE(r.gm->continueOffer().open());
       }},
      {RunState::StartCountdown, RunState::Idle, nullptr,
       [](RunRig& r) {
         EXPECT_TRUE(on(r.countOj));
         EXPECT_EQ(r.count->go(), CountStart::kGoRun);
         EXPECT_EQ(r.countOj->getComponent<Text>()->text(), "3");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("state " + std::to_string(row.value) + " to " + std::to_string(row.next));
    // A fresh rig for each row keeps panels, settings and routines of one row from leaking into
    // the next.
    RunRig r;
    r.start();
    // Set-up has to end in Idle; otherwise the frame could be acting on a leftover state rather
    // than on the row's value.
    ASSERT_EQ(liveRun().state, RunState::Idle);
    if (row.arrange) row.arrange(r);
    r.act(row.value);
    EXPECT_EQ(liveRun().state, row.next);
    row.check(r);
  }
}

TEST(RunStateTable, NamesKeepTheNumbersThatScenesAndTracesCarry) {
  // The give-up button writes 5 through SetState, and traces and snapshots show
  // the numbers: renumbering a name would break both without a compile error.
  const std::pair<int, int> named[] = {
      {RunState::BeginRun, 1},     {RunState::Running, 2},        {RunState::ContinueOffered, 3},
      {RunState::Resume, 4},       {RunState::GameOver, 5},       {RunState::ContinueLapsed, 6},
      {RunState::RecordResult, 7}, {RunState::GiftGoalMet, 8},    {RunState::StageCleared, 9},
      {RunState::Idle, 10},        {RunState::CharacterDown, 12}, {RunState::StartCountdown, 13},
  };
  for (const auto& [name, number] : named) EXPECT_EQ(name, number);
}

TEST(RunStateTable, RunningFrameLeavesTheBarScaleAloneInsideASnowball) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  r.energyBarHolder->setLocalScale({1, 1, 1});
  // Differs from the bar's scale of 1, so a copy made while trapped would turn the bar to 0.5 and
  // fail the check below.
  r.skierObject->setLocalScale({0.5f, 0.5f, 1});
  liveRun().trapped = true;
  const Vec3 chBefore = r.skierObject->position();
  r.step();
  EXPECT_EQ(r.energyBarHolder->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(r.energyBarHolder->position(), chBefore) << "it still rides with the character";
}

// Everything a row could touch, to show that a value without a row touches none.
std::string signature(RunRig& r) {
  // Builds one comparable string: a 1 or 0 per object in a fixed order, then the run's numbers,
  // the count of the controller's routines and whether a best stage is stored. Two equal strings
  // mean that none of these changed.
  std::string s;
  for (SceneObject* o : {r.skierObject, r.energyBarHolder, r.countOj, r.imageHand, r.newRecord,
                         r.topLine, r.continuePanel, r.gameOverPanel, r.clearPanel, r.done,
                         r.doneLabel, r.endingLock, r.tuto01, r.tuto02A, r.tuto03})
    s += on(o) ? '1' : '0';
  s += " " + std::to_string(liveRun().stage) + " " + std::to_string(liveRun().stageInCycle) + " " +
       std::to_string(liveRun().cycle) + " " + std::to_string(liveRun().goalMet) + " " +
       std::to_string(r.gm->runningRoutines()) + " " +
       std::to_string(r.engine.settings().hasKey("topstage"));
  return s;
}

TEST(RunStateTable, ValuesWithoutARowChangeNothing) {
  // Covers 0 and 11, which lie among the used numbers, 14 just past the highest named one, and two
  // values far outside the range.
  for (int value : {0, 11, 14, 99, -1}) {
    SCOPED_TRACE("state " + std::to_string(value));
    RunRig r;
    r.start();
    liveRun().stage = 50;  // would be a new record if 7 ran
    const std::string before = signature(r);
    r.act(value);
    // Extra frames catch an effect that would come later than the write.
    r.step(3);
    EXPECT_EQ(liveRun().state, value) << "nothing answers it";
    EXPECT_EQ(signature(r), before);
  }
}

TEST(RunStateTable, OneShotRowActsOncePerWrite) {
  RunRig r;
  r.start();
  r.act(RunState::StageCleared);
  // The row itself writes Idle, so the five further frames find nothing to act on. Without that
  // write the stage would advance once per frame instead of going from 1 to 2.
  r.step(5);
  EXPECT_EQ(liveRun().stageInCycle, 2) << "the clear advanced the stage exactly once";
  EXPECT_EQ(liveRun().state, RunState::Idle);
  r.act(RunState::StageCleared);
  EXPECT_EQ(liveRun().stageInCycle, 3) << "a second write is a second clear";
}

// A cleared attempt has ended: the energy running out afterwards (a heart's
// ball rolling into the stopped skier) shows no continue and no game over.
// The next attempt can be lost again.
TEST(RunStateTable, AClearedAttemptCannotBeLostAfterwards) {
  // These are the three values by which an attempt can be lost: the fall itself, the game over,
  // and the lapse of the continue countdown.
  for (int late : {RunState::CharacterDown, RunState::GameOver, RunState::ContinueLapsed}) {
    SCOPED_TRACE(late);
    RunRig r;
    r.start();
    r.act(RunState::BeginRun);
    r.act(RunState::StageCleared);
    // Hidden first, so a continue offered by mistake would be noticed.
    r.continuePanel->setActive(false);
    r.act(late);
    // CharacterDown needs more than one frame to play out, since it hands over to another state;
    // stopping after act() could miss a late panel.
    r.step(3);
    EXPECT_EQ(liveRun().state, RunState::Idle);
    EXPECT_TRUE(on(r.clearPanel));
    EXPECT_FALSE(on(r.gameOverPanel));
    EXPECT_FALSE(on(r.continuePanel));
    EXPECT_FALSE(on(r.countOj));
    EXPECT_TRUE(r.engine.settings().hasKey("topstage")) << "the clear still records";
    r.act(RunState::RecordResult);
    EXPECT_TRUE(on(r.newRecord)) << "and its panel still shows it";
    // Called directly rather than through restart(). It has to lift the block on losing, or the
    // GameOver below would be ignored as well.
    r.gm->setUp();  // the next attempt's set-up
    r.act(RunState::BeginRun);
    r.act(RunState::GameOver);
    EXPECT_TRUE(on(r.gameOverPanel)) << "a new attempt";
  }
}

TEST(StageClear, EndsAZombiesHoldAndTheHoldsHandAndCount) {
  RunRig r;
  TraceCapture trace(r.engine.trace());
  // The skier holds its own reference to the hand, apart from the controller's, and the rig fills
  // in only the controller's. Both must name the same object for the hand to show and then go.
  r.skier->tapHand = r.imageHand;
  r.start();
  r.act(RunState::BeginRun);
  r.skier->held = true;
  r.skier->speed = 2;
  // A hold partly tapped through; the clear has to put the count back to 20, so that the next hold
  // does not start at 12.
  liveRun().tapsToFree = 12;
  r.skier->EffectOn();
  ASSERT_TRUE(on(r.imageHand));
  r.act(RunState::StageCleared);
  EXPECT_FALSE(r.skier->held);
  EXPECT_FALSE(on(r.imageHand)) << "the hand does not stay over the clear";
  EXPECT_FALSE(on(r.energyBarHolder)) << "nor the energy bar, left behind on the slope";
  EXPECT_EQ(liveRun().tapsToFree, 20);
  const auto released = trace.events("release");
  ASSERT_EQ(released.size(), 1u);
  // The trace event names the cause of the release; exactly one event shows that the hold was not
  // ended twice.
  EXPECT_EQ(released[0]["how"], "sleigh");
}

TEST(StageClear, TheTopBarShowsTheClearedStageUntilTheNextAttemptBegins) {
  RunRig r;
  SceneObject& bar = r.engine.createObject("TextTopScore");
  auto& label = bar.addComponent<Text>();
  bar.addComponent<HudLabel>();
  r.stored(1, 4);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  // Gives the label one more frame in which it could wrongly pick up the new stage.
  r.step();
  // The live stage is already 5 while the bar still reads 4, so the label cannot simply print the
  // live value during the clear.
  ASSERT_EQ(liveRun().stage, 5) << "the clear stores the next stage at once";
  EXPECT_EQ(label.text(), "Stage: 4/100");
  r.gm->restart();
  r.step();
  EXPECT_EQ(label.text(), "Stage: 5/100");
}

TEST(SetUp, TheSkierWaitsInSightAtItsStartUntilTheCountEnds) {
  RunRig r;
  r.start();
  r.act(RunState::StartCountdown);
  r.step(60);  // a second into the count
  ASSERT_EQ(liveRun().state, RunState::Idle) << "still counting";
  ASSERT_TRUE(on(r.skierObject)) << "drawn through the title and the countdown";
  EXPECT_EQ(r.skierObject->position(), Skier::kStartPoint) << "and standing still";
  // Written directly to cut the count short; the two frames that follow act on it and let the
  // descent move the skier.
  liveRun().state = RunState::BeginRun;
  r.step(2);
  EXPECT_EQ(r.skier->speed, 8);
  EXPECT_LT(r.skierObject->position().x, Skier::kStartPoint.x)
      << "rides down-left once the count ends";
  EXPECT_LT(r.skierObject->position().y, Skier::kStartPoint.y);
}

TEST(RunStateTable, OfTwoWritesBeforeAnUpdateOnlyTheLastIsActedOn) {
  RunRig r;
  r.start();
  // The state is a single value and not a queue, so the second write replaces the first before any
  // frame reads it.
  liveRun().state = RunState::StartCountdown;
  liveRun().state = RunState::GameOver;
  r.step();
  EXPECT_TRUE(on(r.gameOverPanel));
  EXPECT_FALSE(on(r.countOj)) << "13 was overwritten before it was seen";
}

TEST(RunStateTable, GiftGoalIsMetOnceAndTheRunGoesOn) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  // Two pick-ups between frames carry gift past the goal in one go.
  liveRun().gifts = liveRun().giftGoal + 1;
  // With a goal of 3 the run now holds 4 gifts, so a test for equality would miss it. This frame
  // notices the goal and writes GiftGoalMet; the next one acts on it and returns to Running.
  r.step();
  EXPECT_EQ(liveRun().state, RunState::GiftGoalMet);
  r.step();
  EXPECT_EQ(liveRun().state, RunState::Running);
  EXPECT_TRUE(liveRun().goalMet);
  r.step(3);
  EXPECT_EQ(liveRun().state, RunState::Running)
      << "CheckClear writes GiftGoalMet only once per attempt";
}

TEST(RunStateTable, TraceShowsTheValuesActedOnAndARunningStretchOnce) {
  RunRig r;
  TraceCapture trace(r.engine.trace());
  r.start();
  r.act(RunState::StartCountdown);
  r.act(RunState::BeginRun);
  r.step(10);
  r.act(RunState::GameOver);
  std::vector<int> values;
  for (const auto& e : trace.events("state")) values.push_back(e["value"].get<int>());
  // Running was acted on in more than ten frames but appears once. The Idle left by the set-up and
  // by the countdown does not appear at all.
  EXPECT_EQ(values, (std::vector<int>{13, 1, 2, 5}));
}

// --- set-up ---------------------------------------------------------------------

TEST(SetUp, LoadsTheStoredStageAndResetsTheAttempt) {
  RunRig r;
  r.stored(3, 5);
  // A second-kind zombie left over in a scene already open goes at once; one in
  // the stage scene that this set-up asks for is not there yet when the
  // removal runs.
  SceneObject& leftover = r.engine.createObject("z", nullptr);
  leftover.setTag("zombie002");
  r.db.scenes["st01"].roots.push_back(test::sceneRoot("placed", "zombie002"));
  // The attempt's values are made dirty before the set-up, so the zeros and the 1 expected further
  // down are results of the reset and not defaults.
  liveRun().gifts = 2;
  liveRun().goalMet = true;
  liveRun().distance = 40;
  liveRun().continues = 2;
  // The HUD's gift counter, which the set-up empties.
  r.engine.createObject("giftposition").addComponent<GiftCounterAnchor>();
  // Set only after the anchor above has been added, since the counter is looked up as a service
  // and used through the returned pointer.
  r.engine.service<GiftCounter>()->arrived = 2;
  r.start();

  // Cycle 3, stage 5: two full cycles of ten stages plus 5 give 25.
  EXPECT_EQ(liveRun().stage, 25);
  EXPECT_EQ(liveRun().giftGoal, 5);
  EXPECT_FALSE(leftover.activeSelf());
  // Odd cycles use st01, as here for cycle 3, while cycle 2 loads st02 in the restart test below.
  ASSERT_EQ(r.loaded(), (std::vector<std::string>{"st01"}));
  EXPECT_NE(r.engine.findWithTag("zombie002"), nullptr) << "the stage scene's own zombie stays";

  EXPECT_EQ(r.viewRig->position(), (Vec3{0, -5.5f, -50}));
  EXPECT_EQ(r.viewSideways->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(r.camera->getComponent<Camera>()->orthographicSize, 16.64f);
  EXPECT_EQ(r.energyBar->localScale(), (Vec3{0.1f, 1, 1}));
  for (SceneObject* o : {r.imageHand, r.newRecord, r.energyBarHolder})
    EXPECT_FALSE(on(o)) << o->name();
  EXPECT_TRUE(on(r.skierObject)) << "the skier waits in sight at its start";
  EXPECT_EQ(r.engine.service<GiftCounter>()->arrived, 0);
  EXPECT_EQ(liveRun().gifts, 0);
  EXPECT_FALSE(liveRun().goalMet);
  EXPECT_EQ(liveRun().continues, 1);
  EXPECT_EQ(liveRun().distance, 0);
  EXPECT_TRUE(on(r.endingLock)) << "the game was never completed";
  EXPECT_EQ(liveRun().state, RunState::Idle);
  // Scene start puts the spawn anchor on `point` after the set-up has moved the rig.
  EXPECT_EQ(r.spawnAnchorObject->position(), r.spawnAnchorStart->position());
}

TEST(SetUp, EndingLockFollowsTheStoredCompletion) {
  for (int clear : {0, 1}) {
    RunRig r;
    r.engine.settings().setInt("stageclear", clear);
    r.start();
    EXPECT_EQ(on(r.endingLock), clear != 1) << "stageclear " << clear;
  }
}

TEST(SetUp, RestartAfterAGameOverRepeatsTheStage) {
  RunRig r;
  r.stored(1, 4);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::GameOver);
  r.gm->restart();
  // The scene change asked for by restart() is complete only after a frame. The exact list below
  // would also expose a second copy of st01.
  r.step();
  EXPECT_EQ(liveRun().stage, 4);
  EXPECT_EQ(liveRun().state, RunState::Idle);
  EXPECT_EQ(r.loaded(), (std::vector<std::string>{"st01"}))
      << "the old copy went, a fresh one came";
}

TEST(SetUp, RestartAfterTheLastStageOfACycleMovesToTheOtherStageScene) {
  RunRig r;
  r.stored(1, 10);
  r.start();
  r.act(RunState::BeginRun);
  r.act(RunState::StageCleared);
  // The clear leaves cycle 1 at stage 11, past the cycle's ten stages. The set-up in restart()
  // turns this into cycle 2, stage 1, and the overall stage is 11 either way: 10 + 1.
  EXPECT_EQ(liveRun().stageInCycle, 11);
  r.gm->restart();
  r.step();
  EXPECT_EQ(r.loaded(), (std::vector<std::string>{"st02"}));
  EXPECT_EQ(liveRun().stage, 11);
  EXPECT_EQ(liveRun().cycle, 2);
  EXPECT_EQ(liveRun().stageInCycle, 1);
}

// --- ReSetCH --------------------------------------------------------------------

TEST(ReSetCH, ResetsTheGoalLabelsOnlyWhileTheGoalIsOpen) {
  // One gift count and the labels expected after freeSkier(). With a goal of 3, both 0 and 2 leave
  // it open and reset the labels; 3 already counts as met and, like 4, leaves them alone.
  struct Case {
    int gift;
    bool doneAfter, donetextAfter;
  };
  // Labels start as "goal met" so a reset is visible.
  for (const Case c :
       {Case{0, false, true}, Case{2, false, true}, Case{3, true, false}, Case{4, true, false}}) {
    RunRig r;
    r.start();
    ASSERT_EQ(liveRun().giftGoal, 3);
    r.done->setActive(true);
    r.doneLabel->setActive(false);
    liveRun().gifts = c.gift;
    r.gm->freeSkier();
    EXPECT_EQ(on(r.done), c.doneAfter) << "gift " << c.gift;
    EXPECT_EQ(on(r.doneLabel), c.donetextAfter) << "gift " << c.gift;
  }
}

TEST(ReSetCH, LetsAHeldCharacterGo) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  r.skier->held = true;
  r.gm->freeSkier();
  EXPECT_FALSE(r.skier->held);
}

TEST(ReSetCH, BreaksATrappedCharacterOutOfItsBall) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  SceneObject& ball = r.engine.createObject("snowball");
  // Has to be set before TouchSnowBall(), which takes no argument and so depends on this member
  // for the ball.
  r.skier->touchsnowOj = &ball;
  r.skier->TouchSnowBall();
  ASSERT_TRUE(liveRun().trapped);
  // As after a continue: everything was stopped, then runs again.
  r.gm->stopAll();
  // Leaving the ball and restarting the run could each start a descent, hence the check for
  // exactly one afterwards.
  r.gm->restartAll();
  EXPECT_FALSE(liveRun().trapped);
  EXPECT_EQ(r.skier->object().parent(), nullptr);
  EXPECT_EQ(r.skier->runningRoutines("MonsterMove"), 1) << "one descent, not two";
  EXPECT_EQ(r.skier->runningRoutines("EnergyDown"), 0);
}

TEST(AllReStart, DoesNotStartASecondDescent) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  ASSERT_TRUE(r.skier->move);
  ASSERT_EQ(r.skier->runningRoutines("MonsterMove"), 1);
  // Nothing was stopped beforehand, so the descent is still running and must be left as it is; a
  // second one would move the skier twice per frame.
  r.gm->restartAll();
  EXPECT_EQ(r.skier->runningRoutines("MonsterMove"), 1);
}

TEST(SceneOps, SetStateWritesAnyValueAndFinishTutoStoresIt) {
  RunRig r;
  r.start();
  r.gm->setState(11);
  // Read without running a frame, so this shows the plain write; 11 has no row and is not
  // rejected.
  EXPECT_EQ(liveRun().state, 11);
  r.gm->finishTutorial();
  EXPECT_EQ(r.engine.settings().getInt("tuto", 0), 1);
}

TEST(SceneOps, ReStartAppReplacesTheGameSceneWithStart) {
  RunRig r;
  r.start();
  r.gm->backToStart();
  // The replacement takes effect in the frame, and the stage scene has to be gone along with it.
  r.step();
  EXPECT_EQ(r.loaded(), (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace fl::game

namespace fl::game {
namespace {

TEST(Snapshot, CarriesTheRunsValuesWhileTheControllerLives) {
  nlohmann::json j;
  {
    // Lives only in this inner block: its destruction at the closing brace ends the controller,
    // and the second fill depends on that.
    test::RunRig r;
    SceneObject& z = r.engine.createObject("z");
    z.setTag("zombie002");
    r.start();
    r.act(RunState::BeginRun);
    r.step(3);
    SnapshotRegistry::global().fill(j);
    EXPECT_EQ(j["state"], 2);
    EXPECT_EQ(j["stage"], 1);
    EXPECT_EQ(j["gamecycle"], 1);
    EXPECT_EQ(j["stageadd"], 1);
    EXPECT_EQ(j["giftboxcount"], 3);
    EXPECT_EQ(j["gift"], 0);
    EXPECT_EQ(j["giftc"], 0);
    EXPECT_EQ(j["con"], 1);
    EXPECT_FLOAT_EQ(j["energy"].get<float>(), 0.1f);
    EXPECT_EQ(j["ch"]["active"], true);
    EXPECT_FLOAT_EQ(j["ch"]["x"].get<float>(), r.skierObject->position().x);
    EXPECT_EQ(j["ch"]["monvec"], r.skier->headingLeft);
    EXPECT_FLOAT_EQ(j["setpoint"]["y"].get<float>(), liveRun().spawnAnchor.y);
    EXPECT_FLOAT_EQ(j["camera"]["size"].get<float>(), 16.64f);
    EXPECT_FLOAT_EQ(j["camera"]["y"].get<float>(), r.camera->position().y);
    EXPECT_EQ(j["zombies"], 1);
    EXPECT_EQ(j["advert"], "loaded");
    for (const char* key : {"distance", "touchfast", "insnowball"})
      EXPECT_TRUE(j.contains(key)) << key;
  }
  nlohmann::json after;
  // The registry is global and outlives the rig. A provider still registered here would write the
  // run's keys again, from objects that no longer exist.
  SnapshotRegistry::global().fill(after);
  EXPECT_FALSE(after.contains("state")) << "the provider goes with the controller";
}

}  // namespace
}  // namespace fl::game
