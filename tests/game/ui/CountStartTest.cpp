/*
 * Drives a countdown by hand: SetGo picks the kind, activating the object shows the first number,
 * and each St() call is one tick. The tick that reaches zero writes the kind's run state to
 * GameManager::state and switches the object off. That state is static, so the rig resets it and
 * then plants a marker value before a count begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/CountStart.h"

namespace fl::game {
namespace {

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
// Planted in GameManager::state so that finding it unchanged proves the count has written no run
// state yet.
constexpr int kUnwritten = -7;

struct CountRig {
  Engine engine;
  SceneObject* obj;
  Text* label;
  CountStart* count;
  CountRig() {
    registerGameTypes();
    resetGameStatics();
    engine.setLogToStderr(false);
    obj = &engine.createObject("CountOj");
    // Off while it is built, so that run() can choose the kind first and activation then shows
    // that kind's first number.
    obj->setActive(false);
    label = &obj->addComponent<Text>();
    count = &obj->addComponent<CountStart>();
    GameManager::state = kUnwritten;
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
    // The list holds the text at activation plus one per tick, so four texts mean three ticks.
    // run() makes all but the last, which leaves the state and the object to be checked on both
    // sides of the final St().
    const int ticks = int(c.shown.size()) - 1;
    const auto shown = r.run(c.go, ticks - 1);
    EXPECT_EQ(GameManager::state, kUnwritten) << "nothing before the last tick";
    EXPECT_TRUE(r.obj->activeSelf());
    r.count->St();
    EXPECT_EQ(GameManager::state, c.state);
    EXPECT_FALSE(r.obj->activeSelf());
    EXPECT_EQ(r.label->text(), "0");
    std::vector<std::string> all = shown;
    all.push_back(r.label->text());
    EXPECT_EQ(all, c.shown);
    EXPECT_EQ(r.label->outlineColor(), c.outline);
    EXPECT_EQ(r.count->go(), 0);
  }
}

TEST(CountStart, GoThreeDuringARedCountTurnsItIntoAResume) {
  CountRig r;
  r.run(CountStart::kGoGameOver, 1);
  ASSERT_EQ(r.label->text(), "4");
  // The switch restarts the count at 3 while the label still reads 4. The next St() counts down
  // before it writes, so the label goes from 4 to 2 and 3 is never shown.
  r.count->SetGo(CountStart::kGoResume);
  EXPECT_EQ(r.label->outlineColor(), kBlue) << "the colour changes at once";
  EXPECT_EQ(r.label->text(), "4") << "the number waits for the next tick";
  r.count->St();
  EXPECT_EQ(r.label->text(), "2");
  r.count->St();
  EXPECT_EQ(r.label->text(), "1");
  EXPECT_EQ(GameManager::state, kUnwritten);
  r.count->St();
  EXPECT_EQ(GameManager::state, RunState::Resume);
  EXPECT_FALSE(r.obj->activeSelf());
}

TEST(CountStart, UnknownKindKeepsTheCountAndEndsWithoutARunState) {
  CountRig r;
  r.run(CountStart::kGoRun, 1);
  // 7 is none of the known kinds, so the count stays at 2 and the outline stays blue. Two more
  // ticks take it to zero and switch the object off, with no state written.
  r.count->SetGo(7);
  EXPECT_EQ(r.count->count(), 2);
  EXPECT_EQ(r.label->outlineColor(), kBlue);
  r.count->St();
  r.count->St();
  EXPECT_FALSE(r.obj->activeSelf());
  EXPECT_EQ(GameManager::state, kUnwritten);
}

}  // namespace
}  // namespace fl::game
