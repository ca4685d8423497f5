// A headless ride of the real game scene on stage 3 whose energy runs out
// twice: the first down offers the continue, the advert is watched and the
// run resumes where it stopped; the second down of the attempt ends it.
//
// Nothing on the course can drain the skier yet, so the test starts the
// character's own drain routine by name, as a zombie's catch zone does when
// it grabs: the same routine, the same writes, the same run-state path.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/CountStart.h"
#include "platform/HeadlessPlatform.h"
#include "platform/ScriptedAds.h"
#include "tests/game/TestRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using game::CountStart;
using game::GameManager;
namespace RunState = game::RunState;

constexpr float kDt = 1 / 60.0f;

class RunOut : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineTypes();
    game::registerGameTypes();
    db.load(FROSTLINE_CONTENT_DIR);
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.settings().open(dir.string());
    engine.settings().setInt("gamecycle", 1);
    engine.settings().setInt("stageadd", 3);  // no tutorial panel before it
    Platform::set(std::make_unique<HeadlessPlatform>());
    // As the program does: what the services and the ad network raised comes
    // in at the start of the next frame.
    engine.setFrameStartHook([this] {
      Platform::current().deliverAnswers();
      Platform::current().ads().deliverEvents(engine.time().unscaledDeltaTime);
    });
    ASSERT_TRUE(engine.scenes().loadNow("game"));
  }
  void TearDown() override { Platform::set(nullptr); }

  void step() { engine.step(kDt); }
  /// Steps until the run state is `value` (at most `seconds` of run time).
  bool until(int value, double seconds) {
    for (int i = 0; i < seconds / kDt; ++i) {
      if (game::liveRun().state == value) return true;
      step();
    }
    return game::liveRun().state == value;
  }
  void run(double seconds) {
    for (int i = 0; i < seconds / kDt; ++i) step();
  }
  SceneObject* find(const char* name) const { return engine.findAny(name); }
  game::Skier* skier() const { return find("ch")->getComponent<game::Skier>(); }
  float energy() const { return find("mpbar")->localScale().x; }

  fl::test::ScratchFolder dir{"runout"};
  ContentDB db;
  Engine engine;
};

TEST_F(RunOut, TheFirstDownIsContinuedAfterTheAdvertAndTheSecondEndsTheAttempt) {
  test::TraceCapture trace(engine.trace());
  ASSERT_TRUE(until(RunState::Running, 10)) << "the stage title, then the 3-2-1";
  run(2);

  // The first down: ten seconds of drain from a full bar.
  skier()->startRoutine("EnergyDown");
  ASSERT_TRUE(until(RunState::CharacterDown, 11));
  step();
  step();
  EXPECT_EQ(game::liveRun().state, RunState::Idle);
  SceneObject* panel = find("panelConti");
  ASSERT_TRUE(panel->activeSelf()) << "an advert is loaded: the continue is offered";
  const Vec3 stoppedAt = find("ch")->position();
  SceneObject* button = find("ButtonConti");
  EXPECT_FALSE(button->activeInHierarchy()) << "not while the panel opens";
  run(1);
  ASSERT_TRUE(button->activeInHierarchy()) << "the button shows at the end of the panel's opening";
  EXPECT_EQ(button->getComponent<Image>()->sprite.name, "ui_button_conti");
  EXPECT_EQ(find("ch")->position(), stoppedAt) << "the run stands still under the offer";
  // The same end started the red count.
  auto* count = find("CountOj")->getComponent<CountStart>();
  ASSERT_TRUE(find("CountOj")->activeSelf());
  EXPECT_EQ(count->go(), CountStart::kGoGameOver);
  run(1.2);

  engine.input().pushPress("ButtonConti");
  step();
  EXPECT_FALSE(panel->activeSelf()) << "the tap puts the panel away";
  step();
  EXPECT_EQ(count->go(), CountStart::kGoResume)
      << "the reward turns the count into the 3-2-1 resume";
  EXPECT_EQ(game::liveRun().continues, 2);
  ASSERT_TRUE(until(RunState::Running, 4));
  EXPECT_FLOAT_EQ(energy(), 0.1f);
  step();
  const Vec3 resumedAt = find("ch")->position();
  EXPECT_LT(resumedAt.y, stoppedAt.y) << "it rides on";
  EXPECT_GT(resumedAt.y, stoppedAt.y - 0.5f) << "from where it stopped";

  // The second down of the same attempt: no offer, game over.
  run(1);
  skier()->startRoutine("EnergyDown");
  ASSERT_TRUE(until(RunState::CharacterDown, 11));
  step();
  EXPECT_EQ(game::liveRun().state, RunState::GameOver);
  step();
  EXPECT_TRUE(find("panelGameOver")->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(until(RunState::RecordResult, 3)) << "the game-over panel's animation ends";

  step();
  // The run states of the downs, the continue and the end (the course's own,
  // a gift goal met on the way, left out).
  std::vector<int> states;
  for (const auto& e : trace.events("state"))
    if (e["value"] != RunState::GiftGoalMet && e["value"] != RunState::Running)
      states.push_back(e["value"].get<int>());
  EXPECT_EQ(states, (std::vector<int>{13, 1, 12, 3, 6, 4, 12, 5, 7}));
  std::vector<std::string> ads;
  for (const auto& e : trace.events("ad")) ads.push_back(e["op"].get<std::string>());
  EXPECT_EQ(ads, (std::vector<std::string>{"request", "loaded", "show", "reward", "closed",
                                           "request", "loaded"}));
}

}  // namespace
}  // namespace fl
