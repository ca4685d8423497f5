// The gift goal's sleigh, the clean-up of a set-up, and a stage won end to
// end: gifts, the sleigh, the clear, the panel's hook.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Snapshot.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/RunRig.h"
#include "game/sleigh/Sleigh.h"
#include "game/ui/PanelAnimationEnds.h"
#include "game/zombies/ZombieKind.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;
using test::TraceCapture;

// The rig with a game-over line at `lineY` and a sleigh for the controller.
struct GoalRig : RunRig {
  SceneObject* line;
  SceneObject* sleighObj;
  Sleigh* h;

  // The line's height decides the sleigh's, so tests pass their own to see the sleigh follow it.
  explicit GoalRig(float lineY = -62) {
    line = &engine.createObject("endline");
    line->setTag("gameover");
    line->setPosition({0, lineY, 0});
    sleighObj = &engine.createObject("sleigh");
    sleighObj->setTag("hut");
    // Off until the goal places it, so an active sleigh in a test means that a placement happened.
    sleighObj->setActive(false);
    sleighObj->addComponent<BoxCollider>().setSize({0.9f, 0.6f});
    h = &sleighObj->addComponent<Sleigh>();
    h->target = &engine.createObject("sleightarget");
    gm->sleigh = sleighObj;
  }
};

TEST(MakeHouses, PutsTheSleighAboveTheLineInsideThePlayfieldMirroredOnTheLeft) {
  GoalRig r(-93);
  TraceCapture trace(r.engine.trace());
  r.start();
  liveRun().spawnAnchor = {8, 0, 0};
  std::set<bool> sides;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 300; ++i) {
    // Switched off before each round, so that the active check below proves this placement turned
    // it on and not an earlier one.
    r.sleighObj->setActive(false);
    r.gm->goal().place();
    const Vec3 p = r.sleighObj->position();
    EXPECT_TRUE(r.sleighObj->activeSelf());
    EXPECT_GE(p.x, -6.0f);
    EXPECT_LE(p.x, 6.0f);
    // Five units above the line: -93 + 5 = -88.
    EXPECT_FLOAT_EQ(p.y, -88);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_EQ(r.sleighObj->localScale(), (Vec3{p.x < 0 ? -3.0f : 3.0f, 3, 1}));
    sides.insert(p.x < 0);
    lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  }
  // Staying in range is not enough, as a fixed spot would pass too. The 300 placements must fall
  // on both sides of the middle and come within half a unit of both limits, -6 and 6.
  EXPECT_EQ(sides.size(), 2u);
  EXPECT_LT(lo, -5.5f);
  EXPECT_GT(hi, 5.5f);
  const auto placed = trace.events("sleigh");
  ASSERT_EQ(placed.size(), 300u);
  EXPECT_FLOAT_EQ(placed.back()["x"].get<float>(), r.sleighObj->position().x);
  EXPECT_FLOAT_EQ(placed.back()["y"].get<float>(), -88);
  EXPECT_EQ(placed.back()["sx"], r.sleighObj->localScale().x);
}

TEST(MakeHouses, WithoutAGameOverLineThereIsNoSleigh) {
  GoalRig r;
  // A line that is switched off counts as none, though the object still exists with its tag.
  r.line->setActive(false);
  r.start();
  r.gm->goal().place();
  EXPECT_FALSE(r.sleighObj->activeSelf());
}

TEST(GiftGoal, TheGoalPlacesTheSleighOnceAndShowsTheGoalMet) {
  GoalRig r;
  TraceCapture trace(r.engine.trace());
  r.start();
  r.act(RunState::BeginRun);
  r.step();
  liveRun().gifts = liveRun().giftGoal;
  r.step(2);  // 8, then back to 2
  EXPECT_TRUE(r.sleighObj->activeSelf());
  EXPECT_TRUE(r.done->activeSelf());
  EXPECT_FALSE(r.doneLabel->activeSelf());
  // Takes the count past the goal while the run goes on. Five more frames must not place the
  // sleigh again, so the trace keeps its single event.
  liveRun().gifts += 2;
  r.step(5);
  EXPECT_EQ(trace.events("sleigh").size(), 1u);
}

TEST(SetUp, SwitchesOffWhatTheLastAttemptLeft) {
  GoalRig r;
  r.start();
  // Makes an object with the given tag; a check of 0 or more also gives it a ZombieKind of that
  // kind, and the default of -1 adds none.
  auto make = [&](const char* name, const char* tag, int check = -1) {
    SceneObject& o = r.engine.createObject(name);
    o.setTag(tag);
    if (check >= 0) o.addComponent<ZombieKind>().kind = check;
    return &o;
  };
  // The same tag with a different kind: kind 1 is switched off by the set-up and kind 0 stays, so
  // the tag alone does not decide.
  SceneObject* spawned = make("spawned", "box", 1);
  SceneObject* placed = make("placed", "box", 0);
  SceneObject* second = make("zombie02", "zombie002", 2);
  // Tags differ by case: "FX" is switched off, while "fx" below is left on.
  SceneObject* fx = make("burst", "FX");
  SceneObject* pooledFx = make("spark", "fx");
  SceneObject* copy = make("copy", "giftani");
  SceneObject* bigBall = make("sball", "sball");
  SceneObject* smallBall = make("smball", "smball");
  r.sleighObj->setActive(true);
  r.gm->restart();
  EXPECT_FALSE(spawned->activeSelf());
  EXPECT_TRUE(placed->activeSelf()) << "zombies a layout placed stay";
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(r.sleighObj->activeSelf());
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_TRUE(pooledFx->activeSelf()) << "pooled effects end on their own";
  EXPECT_FALSE(copy->activeSelf()) << "a gift in flight would count in the new attempt";
  EXPECT_FALSE(bigBall->activeSelf()) << "a heart's ball would roll on into the new attempt";
  EXPECT_FALSE(smallBall->activeSelf());
  EXPECT_EQ(liveRun().state, RunState::Idle);
}

// From the last gift to the clear panel's end, through the real sleigh.
TEST(StageWon, GoalSleighTouchClearThenTheRecord) {
  GoalRig r;
  TraceCapture trace(r.engine.trace());
  r.skierObject->setTag("ch");
  // The touch needs a collider on both sides; the sleigh has its own from the rig.
  r.skierObject->addComponent<BoxCollider>().setSize({1.1f, 1.7f});
  r.start();
  r.act(RunState::BeginRun);
  r.step();
  liveRun().gifts = liveRun().giftGoal;
  r.step(2);
  ASSERT_TRUE(r.sleighObj->activeSelf());

  // With its routines stopped the skier stays where the next line puts it, so the frame's touch
  // does not depend on the ride.
  r.skier->stopAllRoutines();
  r.skierObject->setPosition(r.sleighObj->position());
  r.step();  // the touch writes 9; the controller acts on it next frame
  EXPECT_EQ(liveRun().state, RunState::StageCleared);
  EXPECT_EQ(liveRun().gifts, 0);
  r.step();
  EXPECT_EQ(liveRun().state, RunState::Idle);
  EXPECT_TRUE(r.clearPanel->activeSelf());
  EXPECT_EQ(r.gm->runningRoutines("GoBox"), 0);
  EXPECT_EQ(r.engine.settings().getInt("stageadd", 0), 2);
  EXPECT_EQ(liveRun().stage, 2);

  // The skier rides on into the sleigh again: nothing more.
  r.skierObject->setPosition({0, 100, 0});
  // A frame far away ends the first contact, so that coming back is a new touch and not the old
  // one continuing.
  r.step();
  r.skierObject->setPosition(r.sleighObj->position());
  r.step(2);
  EXPECT_EQ(liveRun().state, RunState::Idle);

  // The clear panel's animation ends in its hook.
  SceneObject& panel = r.engine.createObject("panel");
  panel.addComponent<PanelAnimationEnds>();
  // The hook is called by its name, as the animation's end would call it, and the ASSERT fails if
  // no component answers to it.
  ASSERT_TRUE(r.engine.callOperation(panel, "Clearpanelend"));
  r.step();
  EXPECT_EQ(liveRun().state, RunState::Idle);
  EXPECT_EQ(r.engine.settings().getInt("topstage", 0), 2) << "7 recorded the stage reached";

  std::vector<int> values;
  for (const auto& e : trace.events("state")) values.push_back(e["value"].get<int>());
  // The 8 sits between two 2s because the goal hands the run back to riding. A single 9 shows that
  // the second touch wrote nothing, and the returns to Idle leave no entry.
  EXPECT_EQ(values, (std::vector<int>{1, 2, 8, 2, 9, 7}));

  // The next set-up is the next stage, with the sleigh gone.
  r.gm->restart();
  // The stage won was already counted at the clear, so the set-up must keep 2 and not advance
  // again.
  EXPECT_EQ(liveRun().stage, 2);
  EXPECT_FALSE(r.sleighObj->activeSelf());
}

TEST(Snapshot, ShowsTheSleighAndTheEndLine) {
  nlohmann::json j;
  GoalRig r(-124);
  r.start();
  // The same json is filled three times, so each fill has to overwrite what the last one left: the
  // sleigh turns from inactive to active at y -124 + 5 = -119, and the end line turns from a
  // height into null once it is switched off.
  SnapshotRegistry::global().fill(j);
  EXPECT_EQ(j["sleigh"]["active"], false);
  EXPECT_FLOAT_EQ(j["endline"]["y"].get<float>(), -124);
  liveRun().spawnAnchor = {8, 0, 0};
  r.gm->goal().place();
  SnapshotRegistry::global().fill(j);
  EXPECT_EQ(j["sleigh"]["active"], true);
  EXPECT_FLOAT_EQ(j["sleigh"]["x"].get<float>(), r.sleighObj->position().x);
  EXPECT_FLOAT_EQ(j["sleigh"]["y"].get<float>(), -119);
  r.line->setActive(false);
  SnapshotRegistry::global().fill(j);
  EXPECT_TRUE(j["endline"].is_null());
}

}  // namespace
}  // namespace fl::game
