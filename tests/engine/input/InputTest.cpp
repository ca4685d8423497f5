#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

using test::TraceCapture;

// Records backDown() as its update sees it, frame by frame.
class BackWatcher : public Component {
 public:
  std::vector<bool> seen;
  void update() override { seen.push_back(engine().input().backDown()); }
};

// Queues a press when its operation is called (from a button's click).
class Relay : public Behaviour {
 public:
  std::string pressName;
  void Push() { engine().input().pushPress(pressName); }
  static void reflect(TypeBuilder<Relay>& t) { t.op("Push", &Relay::Push); }
};

class InputDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TypeOf<Relay>::info) registerType<Relay>("Relay");
    engine.setLogToStderr(false);
    engine.ui().setScreenSize(540, 960);
    canvas.addComponent<Canvas>();
    tapArea = &engine.createObject("TapArea", &canvas).addComponent<Button>();
    SceneObject& menu = engine.createObject("Menu", &canvas);
    auto& rt = menu.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {1, 1};
    rt.pivot = {1, 1};
    rt.sizeDelta = {200, 200};
    SceneObject& icon = engine.createObject("Icon", &menu);  // the button sits on a child
    menuButton = &icon.addComponent<Button>();
  }
  void frame() { engine.step(1.0f / 60); }

  Engine engine;
  SceneObject& canvas = engine.createObject("Canvas");
  Button* tapArea = nullptr;
  Button* menuButton = nullptr;
};

TEST_F(InputDelivery, OnePushGivesExactlyOneClickOnTheNextFrame) {
  engine.input().pushTap({540, 960});
  EXPECT_EQ(tapArea->clicks(), 0);  // nothing happens before the frame
  frame();
  EXPECT_EQ(tapArea->clicks(), 1);
  frame();
  frame();
  EXPECT_EQ(tapArea->clicks(), 1);
  EXPECT_EQ(menuButton->clicks(), 0);
}

TEST_F(InputDelivery, SeveralEventsInOneFrameAreAllDeliveredInOrder) {
  TraceCapture cap(engine.trace());
  engine.input().pushTap({1000, 1850});
  engine.input().pushTap({540, 960});
  engine.input().pushTap({540, 960});
  frame();
  EXPECT_EQ(menuButton->clicks(), 1);
  EXPECT_EQ(tapArea->clicks(), 2);
  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0]["target"], "Icon");
  EXPECT_EQ(in[1]["target"], "TapArea");
  EXPECT_EQ(in[0]["frame"], 1);
}

TEST_F(InputDelivery, EventPushedDuringDeliveryWaitsForTheNextFrame) {
  // The tap area's click queues a press of the menu, as a "simulate a tap"
  // helper of the game would.
  tapArea->object().addComponent<Relay>().pressName = "Menu";
  ButtonAction push;
  push.self = true;
  push.op = "Push";
  tapArea->onClick.push_back(push);

  engine.input().pushTap({540, 960});
  frame();
  EXPECT_EQ(tapArea->clicks(), 1);
  EXPECT_EQ(menuButton->clicks(), 0);
  EXPECT_EQ(engine.input().pending().size(), 1u);
  frame();
  EXPECT_EQ(menuButton->clicks(), 1);
  frame();
  EXPECT_EQ(menuButton->clicks(), 1);
}

TEST_F(InputDelivery, BackIsDownForExactlyTheFrameItIsDeliveredIn) {
  auto& watcher = engine.createObject("Watcher").addComponent<BackWatcher>();
  frame();
  engine.input().pushBack();
  frame();
  frame();
  engine.input().pushBack();
  engine.input().pushBack();
  frame();
  frame();
  EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(InputDelivery, PressClicksTheFirstActiveButtonOnOrUnderTheNamedObject) {
  TraceCapture cap(engine.trace());
  engine.input().pushPress("Menu");  // the button is on its child
  frame();
  EXPECT_EQ(menuButton->clicks(), 1);

  menuButton->object().setActive(false);
  engine.input().pushPress("Menu");  // no active button under it any more
  engine.input().pushPress("Nobody");
  engine.input().pushBack();
  frame();
  EXPECT_EQ(menuButton->clicks(), 1);

  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[0]["kind"], "press");
  EXPECT_EQ(in[0]["target"], "Icon");
  EXPECT_EQ(in[1]["name"], "Menu");
  EXPECT_TRUE(in[1]["target"].is_null());
  EXPECT_EQ(in[2]["name"], "Nobody");
  EXPECT_TRUE(in[2]["target"].is_null());
  EXPECT_EQ(in[3]["kind"], "back");
  EXPECT_EQ(in[3]["frame"], 2);
}

TEST_F(InputDelivery, TapOnNothingIsTracedWithoutATarget) {
  TraceCapture cap(engine.trace());
  tapArea->object().setActive(false);
  engine.input().pushTap({10, 10});
  frame();
  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0]["kind"], "tap");
  EXPECT_TRUE(in[0]["target"].is_null());
}

// The trace gives a tap where an input script would: 1080x1920, origin at the
// top-left, whatever the screen's size and shape.
TEST_F(InputDelivery, TapsAreTracedInScriptCoordinates) {
  TraceCapture cap(engine.trace());
  engine.ui().setScreenSize(540, 960);
  engine.input().pushTap({100, 1820});  // canvas units: origin bottom-left
  frame();
  engine.ui().setScreenSize(960, 960);  // a square window shows a wider canvas
  const Vec2 c = engine.ui().canvasSize();
  engine.input().pushTap({c.x / 4, c.y / 4});
  frame();
  const auto in = cap.events("input");
  ASSERT_EQ(in.size(), 2u);
  EXPECT_FLOAT_EQ(in[0]["x"].get<float>(), 100);
  EXPECT_FLOAT_EQ(in[0]["y"].get<float>(), 100);
  EXPECT_FLOAT_EQ(in[1]["x"].get<float>(), 270);
  EXPECT_FLOAT_EQ(in[1]["y"].get<float>(), 1440);
}

}  // namespace
}  // namespace fl
