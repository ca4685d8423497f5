#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/CountStart.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr int kUnwritten = -7;

struct CountRig {
  Engine engine;
  TestRun testRun{engine};
  SceneObject* obj;
  Text* label;
  CountStart* count;
  CountRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    obj = &engine.createObject("CountOj");
    obj->setActive(false);
    label = &obj->addComponent<Text>();
    count = &obj->addComponent<CountStart>();
    liveRun().state = kUnwritten;
  }
  /// Shown texts: at activation, then after each tick.
  std::vector<std::string> run(int go, int ticks) {
    count->SetGo(go);
    obj->setActive(true);
    std::vector<std::string> shown{label->text()};
    for (int i = 0; i < ticks; ++i) {
      count->St();
      shown.push_back(label->text());
    }
    return shown;
  }
};

TEST(CountStart, EachKindCountsDownAndWritesItsRunState) {
  struct Case {
    int go;
    std::vector<std::string> shown;
    Color outline;
    int state;
  };
  const Case cases[] = {
      {CountStart::kGoRun, {"3", "2", "1", "0"}, kBlue, RunState::BeginRun},
      {CountStart::kGoGameOver, {"5", "4", "3", "2", "1", "0"}, kRed, RunState::GameOver},
      {CountStart::kGoResume, {"3", "2", "1", "0"}, kBlue, RunState::Resume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("go " + std::to_string(c.go));
    CountRig r;
    const int ticks = int(c.shown.size()) - 1;
    const auto shown = r.run(c.go, ticks - 1);
    EXPECT_EQ(liveRun().state, kUnwritten) << "nothing before the last tick";
    EXPECT_TRUE(r.obj->activeSelf());
    r.count->St();
    EXPECT_EQ(liveRun().state, c.state);
    EXPECT_FALSE(r.obj->activeSelf());
    EXPECT_EQ(r.label->text(), "0");
    std::vector<std::string> all = shown;
    all.push_back(r.label->text());
    EXPECT_EQ(all, c.shown);
    EXPECT_EQ(r.label->outlineColor(), c.outline);
    EXPECT_EQ(r.count->go(), 0);
  }
}

// The resume after a watched advert takes over the red count: it must read
// 3, 2, 1 from its first moment, not carry the red count's number into it.
TEST(CountStart, GoThreeDuringARedCountStartsAFreshThreeTwoOne) {
  CountRig r;
  r.run(CountStart::kGoGameOver, 1);
  ASSERT_EQ(r.label->text(), "4");
  r.count->SetGo(CountStart::kGoResume);
  EXPECT_EQ(r.label->outlineColor(), kBlue);
  EXPECT_EQ(r.label->text(), "3") << "the new count shows its first number at once";
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    r.count->St();
    shown.push_back(r.label->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(liveRun().state, RunState::Resume) << "5 is never written";
  EXPECT_FALSE(r.obj->activeSelf());
}

// The red count asked for again (the continue panel back after an advert
// closed early) runs on where it stood.
TEST(CountStart, TheKindItAlreadyCountsRunsOn) {
  CountRig r;
  r.run(CountStart::kGoGameOver, 2);
  ASSERT_EQ(r.label->text(), "3");
  r.count->SetGo(CountStart::kGoGameOver);
  EXPECT_EQ(r.count->count(), 3);
  EXPECT_EQ(r.label->text(), "3");
  for (int i = 0; i < 3; ++i) r.count->St();
  EXPECT_EQ(liveRun().state, RunState::GameOver);
}

TEST(CountStart, UnknownKindKeepsTheCountAndEndsWithoutARunState) {
  CountRig r;
  r.run(CountStart::kGoRun, 1);
  r.count->SetGo(7);
  EXPECT_EQ(r.count->count(), 2);
  EXPECT_EQ(r.label->outlineColor(), kBlue);
  r.count->St();
  r.count->St();
  EXPECT_FALSE(r.obj->activeSelf());
  EXPECT_EQ(liveRun().state, kUnwritten);
}

}  // namespace
}  // namespace fl::game
