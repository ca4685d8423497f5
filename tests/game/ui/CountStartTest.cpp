#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/CountStart.h"
#include "tests/game/TestRun.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

// The content's one count style; no kind of count repaints it.
constexpr Color kStyle{0.133f, 0.2f, 0.31f, 1};
// Planted in GameManager::state so that finding it unchanged proves the count has written no run
// state yet.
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
    label->setOutlineColor(kStyle);
    count = &obj->addComponent<CountStart>();
    liveRun().state = kUnwritten;
  }
  /// Shown texts: at activation, then after each tick.
  std::vector<std::string> run(int go, int ticks) {
    count->SetGo(go);
    obj->setActive(true);
    std::vector<std::string> shown{label->text()};
    for (int i = 0; i < ticks; ++i) {
      count->tick();
      shown.push_back(label->text());
    }
    return shown;
  }
};

TEST(CountStart, EachKindCountsDownAndWritesItsRunState) {
  struct Case {
    int go;
    std::vector<std::string> shown;
    int state;
  };
  const Case cases[] = {
      {CountStart::kGoRun, {"3", "2", "1", "0"}, RunState::BeginRun},
      {CountStart::kGoGameOver, {"5", "4", "3", "2", "1", "0"}, RunState::GameOver},
      {CountStart::kGoResume, {"3", "2", "1", "0"}, RunState::Resume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("go " + std::to_string(c.go));
    CountRig r;
    const int ticks = int(c.shown.size()) - 1;
    const auto shown = r.run(c.go, ticks - 1);
    EXPECT_EQ(liveRun().state, kUnwritten) << "nothing before the last tick";
    EXPECT_TRUE(r.obj->activeSelf());
    r.count->tick();
    EXPECT_EQ(liveRun().state, c.state);
    EXPECT_FALSE(r.obj->activeSelf());
    EXPECT_EQ(r.label->text(), "0");
    std::vector<std::string> all = shown;
    all.push_back(r.label->text());
    EXPECT_EQ(all, c.shown);
    EXPECT_EQ(r.label->outlineColor(), kStyle);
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
  EXPECT_EQ(r.label->outlineColor(), kStyle);
  EXPECT_EQ(r.label->text(), "3") << "the new count shows its first number at once";
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    r.count->tick();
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
  for (int i = 0; i < 3; ++i) r.count->tick();
  EXPECT_EQ(liveRun().state, RunState::GameOver);
}

TEST(CountStart, UnknownKindKeepsTheCountAndEndsWithoutARunState) {
  CountRig r;
  r.run(CountStart::kGoRun, 1);
  r.count->SetGo(7);
  EXPECT_EQ(r.count->count(), 2);
  EXPECT_EQ(r.label->outlineColor(), kStyle);
  r.count->tick();
  r.count->tick();
  EXPECT_FALSE(r.obj->activeSelf());
  EXPECT_EQ(liveRun().state, kUnwritten);
}

}  // namespace
}  // namespace fl::game

namespace fl::game {
namespace {

// A ride's count ends on its word and sound, with the run state written at
// once; the word goes after its time. The give-up count ends on nothing.
TEST(CountStart, ARideCountEndsOnGoWhileTheRideStarts) {
  struct Case {
    int go;
    bool saysGo;
    int state;
  };
  for (const Case& c : {Case{CountStart::kGoRun, true, RunState::BeginRun},
                        Case{CountStart::kGoResume, true, RunState::Resume},
                        Case{CountStart::kGoGameOver, false, RunState::GameOver}}) {
    SCOPED_TRACE("go " + std::to_string(c.go));
    CountRig r;
    r.count->goText = "GO!";
    r.count->goClip = SoundRef{"countdown_go"};
    r.count->goSeconds = 0.5f;
    r.obj->addComponent<AudioSource>();
    fl::test::TraceCapture trace(r.engine.trace());
    r.run(c.go, c.go == CountStart::kGoGameOver ? 5 : 3);
    EXPECT_EQ(liveRun().state, c.state);
    EXPECT_EQ(r.obj->activeSelf(), c.saysGo);
    EXPECT_EQ(trace.count("sound", "clip", "countdown_go"), c.saysGo ? 1 : 0);
    if (!c.saysGo) continue;
    EXPECT_EQ(r.label->text(), "GO!");
    for (int i = 0; i < 20; ++i) r.engine.step(1.0f / 60);  // a third of a second
    EXPECT_TRUE(r.obj->activeSelf());
    for (int i = 0; i < 20; ++i) r.engine.step(1.0f / 60);
    EXPECT_FALSE(r.obj->activeSelf()) << "the word stays its half second only";
  }
}

}  // namespace
}  // namespace fl::game

namespace fl::game {
namespace {

// The give-up count stands where content says, at its own size, clear of the
// continue panel; the resume that takes over goes back to the count's place.
TEST(CountStart, TheGiveUpCountStandsApartAndTheResumeComesBack) {
  CountRig r;
  auto& rt = r.obj->addComponent<RectTransform>();
  rt.anchoredPosition = {0, 120};
  r.label->setFontSize(380);
  r.count->giveUpY = -850;
  r.count->giveUpFontSize = 170;
  r.run(CountStart::kGoGameOver, 1);
  EXPECT_FLOAT_EQ(rt.anchoredPosition.y, -850);
  EXPECT_FLOAT_EQ(r.label->fontSize(), 170);
  r.count->SetGo(CountStart::kGoResume);
  EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 120);
  EXPECT_FLOAT_EQ(r.label->fontSize(), 380);
}

}  // namespace
}  // namespace fl::game
