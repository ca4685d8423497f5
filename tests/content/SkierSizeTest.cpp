// The grow and shrink hearts change the skier's size and tag ("chbig",
// "chsmall") through its animator, and trees, rocks and the zombies' grabs
// only touch a skier tagged "ch". Whatever ends the size change - its own
// end, a knock, a continue, a swallow or a break-out, the next attempt after
// Retry or Next - must leave the skier at its normal size and tag, or the
// size left behind by a state cut short stays for the rest of the session.
//
// The real game scene, on stages without a tutorial panel. The heart itself
// is not ridden into: the test calls the character's share of it, as the
// heart's contact does, so the course's hearts and layout don't matter.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "platform/HeadlessPlatform.h"
#include "platform/ScriptedAds.h"
#include "tests/game/TestRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using game::GameManager;
namespace RunState = game::RunState;

constexpr float kDt = 1 / 60.0f;

struct SizeChange {
  const char* name;
  void (game::Skier::*start)();
  const char* state;  // the animator state it plays
  const char* tag;    // the skier's tag while it lasts
};

const SizeChange kGrow{"grow", &game::Skier::ScaleUp, "chscaleup", "chbig"};
const SizeChange kShrink{"shrink", &game::Skier::ScaleDown, "chscaledown", "chsmall"};

// What ends the size change. The checks come a few seconds after it, while an
// uncut change would still be on (it lasts 5.4 s; the End row waits for it),
// and again at the start of the next attempt.
enum class Cut { End, Knock, Continue, Swallow, BreakOut, Retry, Next };

struct SizeCase {
  SizeChange change;
  Cut cut;
  const char* cutName;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.change.name << " ended by " << c.cutName;
}

std::vector<SizeCase> cases() {
  const std::pair<Cut, const char*> cuts[] = {
      {Cut::End, "its end"},       {Cut::Knock, "a knock"},      {Cut::Continue, "a continue"},
      {Cut::Swallow, "a swallow"}, {Cut::BreakOut, "break out"}, {Cut::Retry, "retry"},
      {Cut::Next, "next"}};
  std::vector<SizeCase> out;
  for (const SizeChange& change : {kGrow, kShrink})
    for (const auto& [cut, name] : cuts) out.push_back({change, cut, name});
  return out;
}

class SkierSize : public ::testing::TestWithParam<SizeCase> {
 protected:
  void SetUp() override {
    registerEngineTypes();
    game::registerGameTypes();
    db.load(FROSTLINE_CONTENT_DIR);
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.settings().open(dir.string());
    // Stages 5 and 6 (after Next) open without a tutorial panel.
    engine.settings().setInt("gamecycle", 1);
    engine.settings().setInt("stageadd", 5);
    Platform::set(std::make_unique<HeadlessPlatform>());
    engine.setFrameStartHook([this] {
      Platform::current().deliverAnswers();
      Platform::current().ads().deliverEvents(engine.time().unscaledDeltaTime);
    });
    ASSERT_TRUE(engine.scenes().loadNow("game"));
  }
  void TearDown() override { Platform::set(nullptr); }

  void step() { engine.step(kDt); }
  void run(double seconds) {
    for (int i = 0; i < seconds / kDt; ++i) step();
  }
  bool until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds / kDt && !done(); ++i) step();
    return done();
  }
  bool untilState(int value, double seconds) {
    return until([value] { return game::liveRun().state == value; }, seconds);
  }
  bool shows(const char* button) {
    return until([&] { return find(button)->activeInHierarchy(); }, 4);
  }
  /// Taps the panel button as soon as it shows.
  void press(const char* button) {
    ASSERT_TRUE(shows(button)) << button;
    engine.input().pushPress(button);
    step();
  }
  SceneObject* find(const char* name) const { return engine.findAny(name); }
  SceneObject& ch() const { return *find("ch"); }
  game::Skier& skier() const { return *ch().getComponent<game::Skier>(); }
  Animator& animator() const { return *ch().getComponent<Animator>(); }

  /// Trapped in a ball that stays where the skier is.
  void swallow() {
    SceneObject& ball = engine.createObject("snowball");
    ball.setTag("snowball");
    ball.setPosition(ch().position());
    skier().touchsnowOj = &ball;
    skier().TouchSnowBall();
  }

  void expectNormalSize(const char* when) const {
    EXPECT_EQ(ch().tag(), "ch") << when;
    EXPECT_FLOAT_EQ(ch().localScale().x, 1) << when;
    EXPECT_FLOAT_EQ(ch().localScale().y, 1) << when;
  }

  fl::test::ScratchFolder dir{"size"};
  ContentDB db;
  Engine engine;
};

TEST_P(SkierSize, EveryWayOutLeavesTheNormalSizeAndTag) {
  const SizeCase& c = GetParam();
  ASSERT_TRUE(untilState(RunState::Running, 10)) << "the stage title, then the 3-2-1";
  run(1);
  (skier().*c.change.start)();
  // Soon after, so that the continue's panel, advert and count fit in what is
  // left of the change.
  run(0.1);
  ASSERT_EQ(ch().tag(), c.change.tag);
  ASSERT_NE(ch().localScale().x, 1.0f);
  // A way out must find the change still on, or it cuts nothing.
  auto stillOn = [&] { return animator().currentState() == c.change.state; };

  bool nextAttemptUnderWay = false;
  switch (c.cut) {
    case Cut::End:
      run(5.6);
      break;
    case Cut::Knock:
      skier().TouchSnowballs();
      break;
    case Cut::Continue: {
      skier().bar->setLocalScale({0.02f, 1, 1});
      skier().TouchSnowballs();
      ASSERT_TRUE(untilState(RunState::ContinueOffered, 1)) << "the hit empties the bar";
      press("ButtonConti");
      ASSERT_TRUE(untilState(RunState::Resume, 6)) << "the advert, then the blue 3-2-1";
      ASSERT_TRUE(stillOn()) << "the continue took longer than the size change";
      break;
    }
    case Cut::Swallow:
      swallow();
      break;
    case Cut::BreakOut:
      swallow();
      run(0.5);
      for (int tap = 0; tap < 20; ++tap) skier().tap();
      ASSERT_FALSE(game::liveRun().trapped) << "twenty taps break out";
      break;
    case Cut::Retry:
      game::liveRun().state = RunState::GameOver;  // as the line past the sleigh writes it
      ASSERT_TRUE(shows("ButtonRetry"));
      ASSERT_TRUE(stillOn()) << "the game over itself leaves the size change on";
      press("ButtonRetry");
      nextAttemptUnderWay = true;
      break;
    case Cut::Next:
      game::liveRun().state = RunState::StageCleared;  // as the sleigh writes it
      ASSERT_TRUE(shows("ButtonNext"));
      ASSERT_TRUE(stillOn()) << "the clear itself leaves the size change on";
      press("ButtonNext");
      nextAttemptUnderWay = true;
      break;
  }
  run(3);
  expectNormalSize("a few seconds later");

  if (!nextAttemptUnderWay) {
    game::liveRun().state = RunState::GameOver;
    press("ButtonRetry");
  }
  ASSERT_TRUE(untilState(RunState::Running, 10)) << "the next attempt";
  step();
  step();
  expectNormalSize("at the next attempt");
  EXPECT_FLOAT_EQ(find("barmove")->localScale().x, 1) << "the energy bar follows the skier's size";
  run(2);
  expectNormalSize("riding the next attempt");
}

INSTANTIATE_TEST_SUITE_P(Cuts, SkierSize, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                           return test::caseName(std::string(i.param.change.name) + " " +
                                                 i.param.cutName);
                         });

}  // namespace
}  // namespace fl
