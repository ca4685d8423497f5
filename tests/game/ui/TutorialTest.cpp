/*
 * Runs the gate that decides what a stage opens with, and the buttons that lead out of a tutorial
 * panel. Setting the stage and calling gateStage() either shows one panel and leaves the run in
 * Idle, or moves it to StartCountdown. Closing a panel with GoState13 brings the same
 * StartCountdown, which the next engine step picks up to show the countdown object. The run's
 * stage and state are shared through liveRun(), so the tests set them directly between steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/run/RunRig.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/TutorialStartButton.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;

// The run with the obstacle tutorial's pictures and caption in its panel.
struct TutorialRig : RunRig {
  // These initializers run after RunRig is built and in the order written, so engine and tuto02A
  // are there to use and the panel exists before the constructor hands it its children.
  TutorialPanel* tutoPanel = &tuto02A->addComponent<TutorialPanel>();
  SceneObject* tutoTree = &engine.createObject("tree", tuto02A);
  SceneObject* tutoRock = &engine.createObject("rock", tuto02A);
  SceneObject* tutoSnowball = &engine.createObject("snowball", tuto02A);
  SceneObject* tutoText = &engine.createObject("texts", tuto02A);
  TutorialRig() {
    tutoText->addComponent<Text>().setText("editor");
    tutoPanel->tree = tutoTree;
    tutoPanel->rock = tutoRock;
    tutoPanel->snowball = tutoSnowball;
    tutoPanel->texts = tutoText;
  }
};

TEST(StageGate, ShowsTheStagesPanelOrStartsTheCountdown) {
  enum Panel { None, One, Obstacle, Three };
  struct Case {
    int stage;
    Panel panel;
    int obstacle;
    const char* caption;
  };
  const Case cases[] = {
      {1, One, 0, "editor"},           {2, Obstacle, 1, "a tree!"}, {4, Obstacle, 2, "a rock!"},
      {9, Obstacle, 3, "a snowball!"}, {17, Three, 0, "editor"},    {3, None, 0, "editor"},
      {18, None, 0, "editor"},         {100, None, 0, "editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    TutorialRig r;
    r.start();
    liveRun().stage = c.stage;
    r.gm->gateStage();
    EXPECT_EQ(r.tuto01->activeSelf(), c.panel == One);
    EXPECT_EQ(r.tuto02A->activeSelf(), c.panel == Obstacle);
    EXPECT_EQ(r.tuto03->activeSelf(), c.panel == Three);
    EXPECT_EQ(liveRun().state, c.panel == None ? RunState::StartCountdown : RunState::Idle);
    if (c.panel == Obstacle) {
      EXPECT_EQ(r.tutoPanel->obstacle, c.obstacle);
      EXPECT_EQ(r.tutoTree->activeSelf(), c.obstacle == 1);
      EXPECT_EQ(r.tutoRock->activeSelf(), c.obstacle == 2);
      EXPECT_EQ(r.tutoSnowball->activeSelf(), c.obstacle == 3);
    }
    // The caption belongs to the obstacle panel, so stages 1 and 17, which show other panels, must
    // leave the placeholder "editor" in place.
    EXPECT_EQ(r.tutoText->getComponent<Text>()->text(), c.caption);
    if (c.panel == None) {
      r.step();
      EXPECT_TRUE(r.countOj->activeSelf()) << "the next update starts the countdown";
    }
  }
}

TEST(Tutorial, PanelWithoutAKnownObstacleKeepsItsPictures) {
  TutorialRig r;
  // One picture starts off and two start on, so a panel that switched them either way would be
  // noticed.
  r.tutoRock->setActive(false);
  r.tutoPanel->obstacle = 0;
  r.tuto02A->setActive(true);
  EXPECT_TRUE(r.tutoTree->activeSelf());
  EXPECT_FALSE(r.tutoRock->activeSelf());
  EXPECT_TRUE(r.tutoSnowball->activeSelf());
  EXPECT_EQ(r.tutoText->getComponent<Text>()->text(), "editor");
}

TEST(Tutorial, ButtonsStartTheCountdownAndCloseTheirPanel) {
  TutorialRig r;
  r.start();
  auto& hook = r.tuto01->addComponent<TutorialStartButton>();
  r.tuto01->setActive(true);
  hook.GoState13();
  EXPECT_EQ(liveRun().state, RunState::StartCountdown);
  EXPECT_FALSE(r.tuto01->activeSelf());

  r.step();
  // The step lets the first request be used up; back in Idle, the second button's change of state
  // can be seen.
  liveRun().state = RunState::Idle;
  r.tuto02A->setActive(true);
  r.tutoPanel->GoState13();
  EXPECT_EQ(liveRun().state, RunState::StartCountdown);
  EXPECT_FALSE(r.tuto02A->activeSelf());
}

TEST(Tutorial, ButtonCountdownAndRideFollowInOrder) {
  RunRig r;
  r.start();
  r.gm->gateStage();  // stage 1: the first tutorial panel
  auto& hook = r.tuto01->addComponent<TutorialStartButton>();
  hook.GoState13();
  r.step();
  ASSERT_TRUE(r.countOj->activeSelf());
  for (int i = 0; i < 3; ++i) r.count->tick();
  EXPECT_EQ(liveRun().state, RunState::BeginRun);
  r.step();
  EXPECT_EQ(liveRun().state, RunState::Running);
  EXPECT_TRUE(r.skierObject->activeSelf());
}

}  // namespace
}  // namespace fl::game
