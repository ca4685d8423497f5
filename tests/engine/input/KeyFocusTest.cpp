// Keys and gamepad buttons on the engine's side: with no panel up they are
// the rider's taps and the HUD's pause; with a panel up they press its
// focused button, move the focus and leave everything under it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/PauseKey.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

using test::TraceCapture;

// A ride under a dialog:
//   HUD:    TapArea (the whole screen), Pause (PauseKey)
//   Dialog: Ok (main, centre), Cancel below it, Help and Share a row further
//           down, Share nearer the middle; Off is switched off
class KeyFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setLogToStderr(false);
    engine.ui().setScreenSize(540, 960);
    hud.addComponent<Canvas>();
    tapArea = &engine.createObject("TapArea", &hud).addComponent<Button>();
    pause = &place("Pause", hud, {400, 850}, {150, 150});
    pause->object().addComponent<PauseKey>();
    dialogCanvas.addComponent<Canvas>().sortOrder = 1;
    dialog = &engine.createObject("Dialog", &dialogCanvas);
    dialog->setActive(false);
    ok = &place("Ok", *dialog, {0, 0}, {400, 150});
    cancel = &place("Cancel", *dialog, {0, -300}, {400, 150});
    help = &place("Help", *dialog, {-280, -600}, {200, 200});
    share = &place("Share", *dialog, {250, -600}, {200, 200});
    place("Off", *dialog, {0, 300}, {400, 150}).interactable = false;
    panel = &dialog->addComponent<FocusPanel>();
    panel->main = &ok->object();
  }
  Button& place(const char* name, SceneObject& parent, Vec2 at, Vec2 size) {
    SceneObject& o = engine.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o.addComponent<Button>();
  }
  void frame() { engine.step(1.0f / 60); }
  std::string focusedName() const {
    Button* b = panel->focused();
    return b ? b->object().name() : "(none)";
  }

  Engine engine;
  SceneObject& hud = engine.createObject("Hud");
  SceneObject& dialogCanvas = engine.createObject("DialogCanvas");
  SceneObject* dialog = nullptr;
  FocusPanel* panel = nullptr;
  Button *tapArea = nullptr, *pause = nullptr, *ok = nullptr, *cancel = nullptr, *help = nullptr,
         *share = nullptr;
};

TEST_F(KeyFocus, WithNoPanelUpConfirmAndArrowsAreTapsAndPausePressesTheHud) {
  TraceCapture cap(engine.trace());
  engine.input().pushConfirm();
  for (FocusStep s : {FocusStep::Up, FocusStep::Down, FocusStep::Left, FocusStep::Right})
    engine.input().pushMove(s);
  engine.input().pushMove(FocusStep::Next);  // Tab: nothing to go to
  frame();
  EXPECT_EQ(tapArea->clicks(), 5);
  engine.input().pushPause();
  frame();
  EXPECT_EQ(pause->clicks(), 1);
  EXPECT_EQ(tapArea->clicks(), 5);
  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 7u);
  EXPECT_EQ(in[0]["kind"], "confirm");
  EXPECT_EQ(in[0]["target"], "TapArea");
  EXPECT_EQ(in[5]["kind"], "move");
  EXPECT_TRUE(in[5]["target"].is_null());
  EXPECT_EQ(in[6]["target"], "Pause");
}

TEST_F(KeyFocus, APanelTakesTheKeysAndNothingUnderItIsPressed) {
  dialog->setActive(true);
  TraceCapture cap(engine.trace());
  engine.input().pushMove(FocusStep::Down);
  engine.input().pushPause();  // the dialog has no pause button: swallowed
  frame();
  EXPECT_EQ(focusedName(), "Cancel");
  EXPECT_EQ(cancel->clicks(), 0) << "a move presses nothing";
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(cancel->clicks(), 1);
  EXPECT_EQ(tapArea->clicks(), 0);
  EXPECT_EQ(pause->clicks(), 0);
  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0]["step"], "down");
  EXPECT_EQ(in[0]["target"], "Cancel");
  EXPECT_TRUE(in[1]["target"].is_null());
}

TEST_F(KeyFocus, TheFocusMovesTheWayThePlayerPushes) {
  struct Case {
    const char* what;
    std::vector<FocusStep> steps;
    const char* lands;
  };
  using S = FocusStep;
  const Case cases[] = {
      {"starts on main", {}, "Ok"},
      {"down", {S::Down}, "Cancel"},
      {"down twice: the nearer of the row", {S::Down, S::Down}, "Share"},
      {"then left along the row", {S::Down, S::Down, S::Left}, "Help"},
      {"and back up", {S::Down, S::Down, S::Left, S::Up}, "Cancel"},
      {"nothing that way stays put", {S::Right}, "Ok"},
      {"a corner far below is not to the side", {S::Left}, "Ok"},
      {"nothing below the row", {S::Down, S::Down, S::Down}, "Share"},
      {"the switched-off button is skipped", {S::Up}, "Ok"},
      {"tab goes in tree order", {S::Next, S::Next}, "Help"},
      {"tab wraps at the end", {S::Next, S::Next, S::Next, S::Next}, "Ok"},
      {"shift+tab wraps at the start", {S::Previous}, "Share"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialog->setActive(false);
    dialog->setActive(true);  // each opening starts again on main
    for (S s : c.steps) engine.input().pushMove(s);
    frame();
    EXPECT_EQ(focusedName(), c.lands);
  }
}

TEST_F(KeyFocus, TheFocusFallsBackToMainAndNeverOntoAnotherButtonByItself) {
  dialog->setActive(true);
  panel->move(FocusStep::Down, engine.ui());
  ASSERT_EQ(focusedName(), "Cancel");
  cancel->object().setActive(false);
  EXPECT_EQ(focusedName(), "Ok") << "back to main";
  ok->interactable = false;  // as the continue button waits for its advert
  EXPECT_EQ(focusedName(), "(none)");
  engine.input().pushConfirm();
  frame();
  for (Button* b : {help, share, tapArea}) EXPECT_EQ(b->clicks(), 0);
  ok->interactable = true;
  EXPECT_EQ(focusedName(), "Ok") << "main again once it shows";
  ok->interactable = false;
  engine.input().pushMove(FocusStep::Down);
  frame();
  EXPECT_EQ(focusedName(), "Help") << "a move starts on the first button";
}

// A panel popping up from nothing has its buttons in place before anyone
// can see them; a key must not press what a pointer couldn't.
TEST_F(KeyFocus, AButtonDrawnAtNoSizeIsNotTheKeys) {
  dialog->setActive(true);
  dialog->setLocalScale({0, 0, 1});
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(focusedName(), "(none)");
  EXPECT_EQ(ok->clicks(), 0);
  dialog->setLocalScale({0.5f, 0.5f, 1});  // halfway through the pop
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(ok->clicks(), 1);
}

// The advert card's Close forfeits the reward: a key mashed as the card comes
// up must not press it, so the card names no main button.
TEST_F(KeyFocus, APanelWithoutAMainButtonPressesOnlyWhatThePlayerMovedTo) {
  panel->main = ObjectRef();
  dialog->setActive(false);
  dialog->setActive(true);
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(focusedName(), "(none)");
  for (Button* b : {ok, cancel, help, share, tapArea}) EXPECT_EQ(b->clicks(), 0);
  engine.input().pushMove(FocusStep::Down);
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(ok->clicks(), 1) << "the first move lands on the first button";
}

TEST_F(KeyFocus, TheTopmostPanelHasTheKeysAndItsOwnPauseButton) {
  dialog->setActive(true);
  // A pause panel on a canvas above the dialog's, with its resume button
  // marked for the pause key.
  SceneObject& overlay = engine.createObject("Overlay");
  overlay.addComponent<Canvas>().sortOrder = 2;
  SceneObject& pausePanel = engine.createObject("PausePanel", &overlay);
  Button& resume = place("Resume", pausePanel, {0, 0}, {400, 150});
  resume.object().addComponent<PauseKey>();
  pausePanel.addComponent<FocusPanel>().main = &resume.object();
  EXPECT_EQ(engine.ui().topPanel(), pausePanel.getComponent<FocusPanel>());
  engine.input().pushPause();
  engine.input().pushConfirm();
  frame();
  EXPECT_EQ(resume.clicks(), 2);
  EXPECT_EQ(pause->clicks(), 0);
  EXPECT_EQ(ok->clicks(), 0);
  pausePanel.setActive(false);
  EXPECT_EQ(engine.ui().topPanel(), panel);
  dialog->setActive(false);
  EXPECT_EQ(engine.ui().topPanel(), nullptr);
  EXPECT_EQ(engine.ui().pauseButton(), pause);
}

}  // namespace
}  // namespace fl
