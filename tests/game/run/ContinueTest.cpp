// The rewarded continue on the code-built game scene, with the scripted ad
// network: the offer at a down, the advert, the resume it pays for, and
// every way it can fail.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/ContinueButton.h"
#include "game/run/RunRig.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;
using test::TraceCapture;
using Mode = ScriptedAds::Mode;

bool on(const SceneObject* o) {
  return o->activeSelf();
}

std::vector<std::string> adOps(TraceCapture& trace) {
  std::vector<std::string> ops;
  for (const auto& e : trace.events("ad")) ops.push_back(e["op"].get<std::string>());
  return ops;
}

// The countdown's animation calls tick() once a second; the rig has none.
void tick(RunRig& r, int times) {
  for (int i = 0; i < times; ++i) r.count->tick();
}

// The skier's energy drains out as it does in a zombie's grab (from a bar
// nearly empty, so it takes a few steps); the down's 12 is acted on and its
// answer (3 or 5) waits for the next frame.
void goDown(RunRig& r) {
  r.skier->bar = r.energyBar;
  r.energyBar->setLocalScale({0.0025f, 1, 1});
  r.skier->startRoutine("EnergyDown");
  while (liveRun().state == RunState::Running) r.step();
  ASSERT_EQ(liveRun().state, RunState::CharacterDown);
  r.step();
}

// A run that goes down half a second in, once the first advert's answer is in.
void rideAndGoDown(RunRig& r) {
  r.continuePanel->setActive(false);
  r.start();
  r.act(RunState::BeginRun);
  r.step(30);
  goDown(r);
}

// The continue button as the scene has it (show the advert, hide the
// panel), tapped in the input phase of the next frame as a player's tap is.
void pressContinue(RunRig& r) {
  if (!r.engine.find("ButtonConti")) {
    auto& b = r.engine.createObject("ButtonConti").addComponent<Button>();
    ButtonAction show;
    show.target = r.gmObj;
    show.op = "ShowUAd";
    ButtonAction hide;
    hide.kind = ButtonAction::Kind::Deactivate;
    hide.target = r.continuePanel;
    b.onClick = {show, hide};
  }
  r.engine.input().pushPress("ButtonConti");
}

TEST(Continue, SceneStartAsksForANonPersonalisedAdvertForTheConfiguredUnit) {
  RunRig r;
  ScriptedAds& ads = r.ads();
  TraceCapture trace(r.engine.trace());
  r.start();
  EXPECT_EQ(ads.loads(), 1);
  EXPECT_EQ(ads.lastRequest().extra("npa"), "1");
  EXPECT_EQ(ads.lastUnitId(), "test/continue");
  ASSERT_NE(r.gm->continueOffer().advert(), nullptr);
  EXPECT_FALSE(r.gm->continueOffer().advert()->isLoaded())
      << "its answer comes with the next frame";
  r.step();
  EXPECT_TRUE(r.gm->continueOffer().advert()->isLoaded());
  EXPECT_EQ(adOps(trace), (std::vector<std::string>{"request", "loaded"}));
  r.gm->restart();
  r.step();
  EXPECT_EQ(ads.loads(), 1) << "a new attempt keeps the advert it has";
}

// Each network, from the down to where the attempt goes. Where a continue
// is offered the red count starts (the panel's animation end writes 6) and
// the player taps the continue button.
TEST(Continue, FlowsFromTheDownForEachNetwork) {
  struct Case {
    Mode mode;
    bool offered;
    bool resumed;
    std::vector<std::string> ads;
  };
  const Case cases[] = {
      {Mode::Ready,
       true,
       true,
       {"request", "loaded", "show", "reward", "closed", "request", "loaded"}},
      {Mode::None, false, false, {"request", "request"}},
      {Mode::FailLoad, false, false, {"request", "failed", "request", "failed"}},
      {Mode::FailShow, true, false, {"request", "loaded", "show", "failed", "request", "loaded"}},
      {Mode::NoReward, true, false, {"request", "loaded", "show", "closed", "request", "loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ScriptedAds::modeName(c.mode));
    RunRig r;
    ScriptedAds& ads = r.ads(c.mode);
    TraceCapture trace(r.engine.trace());
    rideAndGoDown(r);
    ASSERT_EQ(liveRun().state, c.offered ? RunState::ContinueOffered : RunState::GameOver);
    EXPECT_EQ(on(r.continuePanel), c.offered);
    EXPECT_EQ(r.gm->continueOffer().open(), c.offered);
    r.step();
    EXPECT_EQ(liveRun().state, RunState::Idle);
    if (!c.offered) {
      EXPECT_TRUE(on(r.gameOverPanel));
      EXPECT_EQ(ads.loads(), 2) << "no advert at the down asks for one";
      r.step(2);
      EXPECT_EQ(adOps(trace), c.ads);
      continue;
    }
    EXPECT_EQ(r.gm->runningRoutines("GoBox"), 0) << "the run stands still under the offer";
    r.act(RunState::ContinueLapsed);
    ASSERT_TRUE(on(r.countOj));
    tick(r, 1);  // the red count shows 4
    pressContinue(r);
    r.step(2);
    EXPECT_EQ(on(r.continuePanel), !c.resumed)
        << "an advert that ends without its reward gives the offer back";
    if (c.resumed) {
      EXPECT_EQ(r.count->go(), CountStart::kGoResume)
          << "the reward turns the count into the 3-2-1 resume";
      EXPECT_EQ(liveRun().continues, 2);
      tick(r, 2);
      EXPECT_EQ(liveRun().state, RunState::Idle) << "three ticks, not four: " << r.count->count();
      tick(r, 1);
      EXPECT_EQ(liveRun().state, RunState::Resume);
      r.step();
      EXPECT_EQ(liveRun().state, RunState::Running);
      EXPECT_EQ(r.gm->runningRoutines("GoBox"), 1);
      EXPECT_FALSE(r.gm->continueOffer().open());
    } else {
      EXPECT_EQ(r.count->go(), CountStart::kGoGameOver)
          << "no run-state change from the advert: the red count decides";
      EXPECT_EQ(liveRun().continues, 1);
      tick(r, 4);
      EXPECT_EQ(liveRun().state, RunState::GameOver);
      r.step();
      EXPECT_TRUE(on(r.gameOverPanel));
      EXPECT_FALSE(on(r.continuePanel));
    }
    EXPECT_EQ(adOps(trace), c.ads);
  }
}

TEST(Continue, TheRunResumesWhereItStopped) {
  RunRig r;
  r.ads();
  r.addPool(2, false);
  rideAndGoDown(r);
  r.gm->hazards().spawnZombie(10, 10, 20, 20);
  SceneObject* zombie = r.engine.findWithTag("box");
  ASSERT_NE(zombie, nullptr);
  r.step();  // 3: everything stops
  const Vec3 skierAt = r.skierObject->position(), zombieAt = zombie->position();
  r.act(RunState::ContinueLapsed);
  r.step(120);
  EXPECT_EQ(r.skierObject->position(), skierAt);
  EXPECT_EQ(zombie->position(), zombieAt);
  pressContinue(r);
  r.step(2);
  tick(r, 3);
  r.energyBar->setLocalScale({-0.0001f, 1, 1});
  r.step();  // 4
  EXPECT_EQ(r.energyBar->localScale(), (Vec3{0.1f, 1, 1})) << "a full bar again";
  EXPECT_EQ(r.skier->runningRoutines("MonsterMove"), 1);
  r.step();
  const Vec3 moved = r.skierObject->position();
  EXPECT_LT(moved.y, skierAt.y);
  EXPECT_LT(std::fabs(moved.y - skierAt.y), 0.5f) << "on from where it stopped, not from the top";
  EXPECT_NE(zombie->position(), zombieAt) << "the zombies run again";
}

TEST(Continue, ASecondDownInTheSameAttemptEndsItAndTheNextAttemptHasItsOwn) {
  RunRig r;
  ScriptedAds& ads = r.ads();
  rideAndGoDown(r);
  pressContinue(r);
  r.step(2);
  tick(r, 3);
  r.step(30);
  ASSERT_EQ(liveRun().state, RunState::Running);
  ASSERT_TRUE(r.gm->continueOffer().advert()->isLoaded()) << "the next advert is ready";
  const int loads = ads.loads();
  goDown(r);
  EXPECT_EQ(liveRun().state, RunState::GameOver) << "con is 2";
  EXPECT_FALSE(on(r.continuePanel));
  EXPECT_EQ(ads.loads(), loads) << "an advert is loaded, none is asked for";
  r.step();
  EXPECT_TRUE(on(r.gameOverPanel));

  r.gm->restart();
  EXPECT_EQ(liveRun().continues, 1);
  r.act(RunState::BeginRun);
  goDown(r);
  EXPECT_EQ(liveRun().state, RunState::ContinueOffered);
}

// The continue tap can come in the frame between a run-state write and the
// update that acts on it (the panel's animation end writes 6 in one frame,
// the tap lands in the next); the tap must not lose the write, and a reward
// must not undo a game over that came first.
TEST(Continue, TheContinueTapKeepsARunStateWaitingToBeActedOn) {
  struct Case {
    int waiting;
    std::function<void(RunRig&)> afterTheTap, afterTheAdvert;
  };
  const Case cases[] = {
      {RunState::ContinueOffered,
       [](RunRig& r) { EXPECT_EQ(r.skier->runningRoutines(), 0) << "the run was stopped"; },
       [](RunRig& r) {
         EXPECT_EQ(r.count->go(), CountStart::kGoResume) << "the reward counts to the resume";
       }},
      {RunState::ContinueLapsed,
       [](RunRig& r) {
         EXPECT_TRUE(on(r.countOj));
         EXPECT_EQ(r.count->go(), CountStart::kGoGameOver) << "the red count started";
       },
       [](RunRig& r) {
         EXPECT_EQ(r.count->go(), CountStart::kGoResume)
             << "and the reward turned it into the resume";
       }},
      {RunState::GameOver,
       [](RunRig& r) { EXPECT_TRUE(on(r.gameOverPanel)) << "the attempt ended"; },
       [](RunRig& r) {
         EXPECT_FALSE(on(r.countOj)) << "a reward after the end brings nothing back";
         EXPECT_EQ(liveRun().continues, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("waiting " + std::to_string(c.waiting));
    RunRig r;
    r.ads();
    TraceCapture trace(r.engine.trace());
    rideAndGoDown(r);
    if (c.waiting != RunState::ContinueOffered) r.step();
    liveRun().state = c.waiting;
    pressContinue(r);
    r.step();
    c.afterTheTap(r);
    r.step();
    c.afterTheAdvert(r);
    bool rewarded = false;
    for (const auto& e : trace.events("ad"))
      if (e["op"] == "reward") {
        rewarded = true;
        EXPECT_EQ(e["granted"].get<bool>(), c.waiting != RunState::GameOver);
      }
    EXPECT_TRUE(rewarded);
    r.step(240);
    EXPECT_EQ(liveRun().state, RunState::Idle) << "nothing more happens by itself";
  }
}

// The panel's give-up button writes the game over while the red count runs;
// the count goes with the attempt instead of ending it a second time over
// the game-over panel.
TEST(Continue, GivingUpDuringTheRedCountEndsTheAttemptAndTheCount) {
  RunRig r;
  r.ads();
  rideAndGoDown(r);
  r.step();
  r.act(RunState::ContinueLapsed);
  tick(r, 2);
  r.gm->setState(RunState::GameOver);
  r.step();
  EXPECT_TRUE(on(r.gameOverPanel));
  EXPECT_FALSE(on(r.countOj));
}

// A network that is down fails every load at once. The next ask waits 1 s,
// then 2, 4, ... up to 30 s, in real time (the game may be paused under a
// card); a load that gets through starts the spacing over.
TEST(Continue, AFailedLoadAsksAgainAfterPausesThatDoubleUpToHalfAMinute) {
  RunRig r;
  ScriptedAds& ads = r.ads(Mode::FailLoad);
  TraceCapture trace(r.engine.trace());
  r.start();
  r.engine.setTimeScale(0);
  std::vector<double> asked;  // unscaled seconds of each request
  int seen = 0;
  while (r.engine.time().unscaledTime < 125) {
    r.step();
    if (ads.loads() != seen) {
      seen = ads.loads();
      asked.push_back(r.engine.time().unscaledTime);
    }
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < asked.size(); ++i) gaps.push_back(asked[i] - asked[i - 1]);
  const double expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
  ASSERT_EQ(gaps.size(), std::size(expected)) << "requests: " << asked.size();
  for (std::size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(gaps[i], expected[i], 2.5 * RunRig::kDt) << "pause " << i;

  // The network comes back: the next ask loads, and spacing starts over.
  r.engine.setTimeScale(1);
  ads.setMode(Mode::Ready);
  while (!r.gm->continueOffer().advert()->isLoaded()) r.step();
  EXPECT_FLOAT_EQ(r.gm->continueOffer().nextRetryDelay(), 1);
  EXPECT_FLOAT_EQ(r.gm->continueOffer().retryIn(), 0) << "no retry waits once an advert is loaded";
}

TEST(ContiButton, ShowsItsTwoPicturesWhenActivated) {
  // The button alone: nothing of the run takes part.
  struct {
    Engine engine;
  } r;
  SceneObject& button = r.engine.createObject("ButtonConti");
  button.setActive(false);
  auto& face = button.addComponent<Image>();
  face.sprite = {"ui_button"};
  SceneObject& icon = r.engine.createObject("ButtonContiIcon", &button);
  auto& iconImage = icon.addComponent<Image>();
  auto& hook = button.addComponent<ContinueButton>();
  hook.secondImage = &icon;
  hook.picture = {"ui_button_conti"};
  hook.secondPicture = {"ui_icon_video"};
  button.setActive(true);
  EXPECT_EQ(face.sprite.name, "ui_button_conti");
  EXPECT_EQ(iconImage.sprite.name, "ui_icon_video");
}

}  // namespace
}  // namespace fl::game
