/*
 * Checks the short text shown when a heart is picked up. A heart's Boom() draws an item and the
 * notice puts the matching word on its label, though the tests never link the two objects
 * themselves. Engine steps then run the word's time down, after which the label is empty and
 * showing() is 0 again.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/course/Heart.h"
#include "game/ui/HeartNotice.h"

namespace fl::game {
namespace {

constexpr float kDt = 1 / 60.0f;

struct NoticeRig {
  Engine engine;
  Text* label = nullptr;
  HeartNotice* notice = nullptr;
  NoticeRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    SceneObject& o = engine.createObject("HeartNotice");
    label = &o.addComponent<Text>();
    notice = &o.addComponent<HeartNotice>();
    // Items count from 1 and this list from 0, so item 4 shows texts[3], "Bigger!".
    notice->texts = {"Energy full!", "Shock wave!", "Snowball coming!", "Bigger!", "Smaller!"};
    notice->seconds = 1;
  }
  void run(float seconds) {
    // Adding a half rounds to the nearest whole frame, so 0.9 s gives 54 steps even if the
    // division lands just below 54.
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) engine.step(kDt);
  }
};

// A heart picked up says what it drew, by the heart's own word, for its time.
TEST(HeartNotice, APickedUpHeartSaysWhatItDrewForASecond) {
  NoticeRig r;
  SceneObject& h = r.engine.createObject("heart");
  auto& heart = h.addComponent<Heart>();
  r.run(kDt);
  EXPECT_EQ(r.label->text(), "");
  heart.Boom();
  // The drawn item isn't fixed, so the test reads it back; below 1 it would index before the start
  // of texts.
  ASSERT_GE(heart.item, 1);
  EXPECT_EQ(r.notice->showing(), heart.item);
  EXPECT_EQ(r.label->text(), r.notice->texts[std::size_t(heart.item - 1)]);
  r.run(0.9f);
  EXPECT_NE(r.label->text(), "");
  r.run(0.2f);
  EXPECT_EQ(r.label->text(), "") << "gone after its second";
  EXPECT_EQ(r.notice->showing(), 0);
}

TEST(HeartNotice, AKindWithoutAWordShowsNothing) {
  NoticeRig r;
  // With five texts the valid items are 1 to 5; these lie just outside at both ends, plus a
  // negative one.
  for (int item : {0, 6, -1}) {
    r.notice->Show(item);
    EXPECT_EQ(r.notice->showing(), 0) << item;
    EXPECT_EQ(r.label->text(), "");
  }
  r.notice->Show(4);
  r.run(0.5f);
  r.notice->Show(5);
  EXPECT_EQ(r.label->text(), "Smaller!") << "a new heart replaces the word";
  // Now 1.2 s after the first word but only 0.7 s after the second, so a timer that wasn't
  // restarted would have emptied the label.
  r.run(0.7f);
  EXPECT_EQ(r.label->text(), "Smaller!") << "and has its own second";
}

}  // namespace
}  // namespace fl::game
