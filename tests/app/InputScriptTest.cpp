/*
 * Checks that script text turns into events ordered by time, that a bad line is thrown as an
 * InputScriptError, and that a reference point lands on the matching spot of a canvas. Valid and
 * broken lines go to parseInputScript as literals, and referenceToCanvas is called directly with
 * points and sizes. The tests share no state; the two that walk a table use SCOPED_TRACE, so a
 * failure shows the row it came from.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace fl::app {
namespace {

TEST(InputScript, ParsesEveryKindWithDefaultsCommentsAndNamesWithSpaces) {
  const auto events = parseInputScript(
      "# warm-up\n"
      "\n"
      "1.5 tap 100 200   # the pause button\n"
      "0.25 tap\n"
      "  2 back\r\n"
      "3 press Play Button (1)\n"
      "1.5 press Ok\n"
      "4 focus-lost\n");
  ASSERT_EQ(events.size(), 6u);
  // Sorted by time; the two at 1.5 keep their file order.
  EXPECT_DOUBLE_EQ(events[0].time, 0.25);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Tap);
  // A tap without coordinates falls in the middle of the 1080 by 1920 reference canvas.
  EXPECT_EQ(events[0].reference, (Vec2{540, 960}));
  EXPECT_EQ(events[0].line, 4);
  EXPECT_EQ(events[1].reference, (Vec2{100, 200}));
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Press);
  EXPECT_EQ(events[2].name, "Ok");
  EXPECT_EQ(events[3].kind, InputEvent::Kind::Back);
  EXPECT_EQ(events[4].name, "Play Button (1)");
  EXPECT_EQ(events[5].kind, InputEvent::Kind::FocusLost);
  EXPECT_TRUE(parseInputScript("# nothing but comments\n\n").empty());
}

// Keys and buttons go through the window's own table, so a script says
// what a player's hand would do.
TEST(InputScript, KeysAndButtonsAreTheCommandsTheyAreInTheWindow) {
  using K = InputEvent::Kind;
  using S = FocusStep;
  const struct {
    const char* line;
    K kind;
    S step;
  } cases[] = {
      {"1 key space", K::Confirm, S::Next},
      {"1 key Return", K::Confirm, S::Next},
      {"1 key keypad enter", K::Confirm, S::Next},
      {"1 key up", K::Move, S::Up},
      {"1 key tab", K::Move, S::Next},
      {"1 key Shift+Tab", K::Move, S::Previous},
      {"1 key escape", K::Back, S::Next},
      {"1 key P", K::Pause, S::Next},
      {"1 button a", K::Confirm, S::Next},
      {"1 button b", K::Back, S::Next},
      {"1 button start", K::Pause, S::Next},
      {"1 button dpleft", K::Move, S::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto events = parseInputScript(c.line);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    // The step is compared for moves alone; the S::Next in the other rows is filler.
    if (c.kind == K::Move) {
      EXPECT_EQ(events[0].step, c.step);
    }
  }
}

TEST(InputScript, BadLineIsAnErrorNamingItsLine) {
  // The last two rows hold numbers a double can represent but a float cannot, its largest being
  // about 3.4e38.
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"1 tap\nsoon tap\n", 2, "time"},
      {"1 jump\n", 1, "unknown event 'jump'"},
      {"# c\n\n1 tap 100\n", 3, "both X and Y"},
      {"1 tap 100 200 300\n", 1, "300"},
      {"1 tap x 200\n", 1, "both X and Y"},
      {"1 press\n", 1, "name"},
      {"1 press   # only a comment after\n", 1, "name"},
      {"1 back now\n", 1, "now"},
      {"-1 back\n", 1, "negative"},
      {"1\n", 1, "tap, back, press, focus-lost, key or button"},
      {"1 key\n", 1, "name of a key"},
      {"1 key q\n", 1, "'q' does nothing"},
      {"1 button\n", 1, "name of a button"},
      {"1 button y\n", 1, "'y' does nothing"},
      {"1 focus-lost now\n", 1, "now"},
      {"1 tap\n2 tap\n3 tap 5\n", 3, "X and Y"},
      {"1 tap 100 1e39\n", 1, "out of range"},
      {"1 tap -4e38 5\n", 1, "out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseInputScript(c.text, "taps.txt");
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.line(), c.line);
      const std::string m = e.what();
      // Searching backwards from position 0 can match nowhere but the start, so the message has to
      // begin with the file name and line.
      EXPECT_EQ(m.rfind("taps.txt:" + std::to_string(c.line) + ": ", 0), 0u) << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
    }
  }
}

TEST(InputScript, ReferencePointsKeepTheirPlaceOnTheScreen) {
  // The reference canvas, and a wider one: the top-left origin flips to
  // bottom-left, and the same fraction of the screen is kept.
  EXPECT_EQ(referenceToCanvas({0, 0}, {1080, 1920}), (Vec2{0, 1920}));
  EXPECT_EQ(referenceToCanvas({1080, 1920}, {1080, 1920}), (Vec2{1080, 0}));
  // 540 of 1080 is half the width, so x becomes 960 on a canvas 1920 wide. In the next check 270
  // is a quarter and gives 480, while y turns from 480 below the top into 1920 - 480 = 1440 above
  // the bottom.
  EXPECT_EQ(referenceToCanvas({540, 960}, {1920, 1920}), (Vec2{960, 960}));
  EXPECT_EQ(referenceToCanvas({270, 480}, {1920, 1920}), (Vec2{480, 1440}));
}

}  // namespace
}  // namespace fl::app
