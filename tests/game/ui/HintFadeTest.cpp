/*
 * Checks when a hint label fades out and when it returns. Taps and time count only while the run
 * state is Running: three taps or five seconds start a fade that takes well under a second. Once
 * gone, the hint stays gone through the label being switched off and on, until Rearm() restores it
 * and clears what was counted.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/HintFade.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

struct Hint {
  static constexpr float kDt = 1.0f / 60.0f;
  Engine engine;
  TestRun testRun{engine};
  SceneObject* obj;
  Text* text;
  HintFade* hint;
  Hint() {
    registerGameTypes();
    engine.setLogToStderr(false);
    obj = &engine.createObject("hint");
    text = &obj->addComponent<Text>();
    // An alpha other than 1 shows that the hint keeps to, and comes back at, the label's own
    // value.
    text->setColor({1, 1, 1, 0.9f});
    hint = &obj->addComponent<HintFade>();
    engine.step(kDt);
  }
  // Leaves the run in Running, so taps made after it count as taps during the ride.
  void ride(float seconds) {
    liveRun().state = RunState::Running;
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) engine.step(kDt);
  }
  float alpha() const { return text->color().a; }
};

TEST(HintFade, GoesOnceThePlayerHasShownTheyKnowIt) {
  {
    SCOPED_TRACE("three taps while riding");
    Hint h;
    liveRun().state = RunState::Idle;
    for (int i = 0; i < 5; ++i) h.hint->Tapped();  // before the ride: not counted
    h.ride(0.1f);
    EXPECT_FLOAT_EQ(h.alpha(), 0.9f);
    for (int i = 0; i < 3; ++i) h.hint->Tapped();
    h.ride(0.3f);
    EXPECT_GT(h.alpha(), 0.0f);
    EXPECT_LT(h.alpha(), 0.9f) << "it fades, it doesn't vanish";
    h.ride(0.4f);
    EXPECT_EQ(h.alpha(), 0.0f);
  }
  {
    SCOPED_TRACE("five seconds of riding");
    Hint h;
    // Just short of the five seconds; the next 0.8 s crosses them and leaves 0.7 s for the fade.
    h.ride(4.9f);
    EXPECT_FLOAT_EQ(h.alpha(), 0.9f);
    h.ride(0.8f);
    EXPECT_EQ(h.alpha(), 0.0f);
  }
  {
    SCOPED_TRACE("time away from the ride doesn't count");
    Hint h;
    liveRun().state = RunState::Idle;
    // Ten seconds, twice what would be enough while riding.
    for (int i = 0; i < 600; ++i) h.engine.step(Hint::kDt);
    EXPECT_FLOAT_EQ(h.alpha(), 0.9f);
  }
}

TEST(HintFade, StaysGoneForTheAttemptUntilRearmed) {
  Hint h;
  h.ride(6);
  ASSERT_EQ(h.alpha(), 0.0f);
  h.obj->setActive(false);  // the run controller switching the label off and on
  h.obj->setActive(true);
  h.ride(1);
  EXPECT_EQ(h.alpha(), 0.0f);
  h.hint->Rearm();
  // Read without a step in between: Rearm() itself puts the alpha back.
  EXPECT_FLOAT_EQ(h.alpha(), 0.9f);
  h.ride(1);
  EXPECT_FLOAT_EQ(h.alpha(), 0.9f) << "a new attempt counts from nothing";
}

}  // namespace
}  // namespace fl::game
