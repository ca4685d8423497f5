#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fl {
namespace {

// In the first row the anchor is at x = W, the offset moves the pivot to W - 20, and a pivot on
// the right edge takes off the full 200, so x = W - 220: 860 on a canvas 1080 wide.
struct Placement {
  const char* what;
  Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
  // Expected rect as a function of the canvas size (W, H): x = ax*W + bx, ...
  float ax, bx, ay, by, aw, bw, ah, bh;
};

// Each case reads: x = ax * W + bx, y = ay * H + by, w = aw * W + bw, h = ah * H + bh.
const Placement kPlacements[] = {
    {"pinned to the top-right corner by its own top-right",
     {1, 1},
     {1, 1},
     {-20, -30},
     {200, 100},
     {1, 1},
     1,
     -220,
     1,
     -130,
     0,
     200,
     0,
     100},
    {"centred with an offset",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, -40},
     {300, 80},
     {0.5f, 0.5f},
     0.5f,
     -140,
     0.5f,
     -80,
     0,
     300,
     0,
     80},
    {"stretched over the canvas with a margin",
     {0, 0},
     {1, 1},
     {0, 0},
     {-40, -60},
     {0.5f, 0.5f},
     0,
     20,
     0,
     30,
     1,
     -40,
     1,
     -60},
    {"bottom strip of a quarter of the height",
     {0, 0},
     {1, 0.25f},
     {0, 15},
     {0, 0},
     {0.5f, 0},
     0,
     0,
     0,
     15,
     1,
     0,
     0.25f,
     0},
    {"pivot at the left edge, anchored to the left middle",
     {0, 0.5f},
     {0, 0.5f},
     {50, 0},
     {120, 60},
     {0, 0.5f},
     0,
     50,
     0.5f,
     -30,
     0,
     120,
     0,
     60},
};

class RectOf : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RectOf, FollowsAnchorsPivotAndOffsetOnThisScreen) {
  Engine engine;
  engine.setLogToStderr(false);
  engine.ui().setScreenSize(GetParam().first, GetParam().second);
  const Vec2 size = engine.ui().canvasSize();
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  for (const Placement& c : kPlacements) {
    SCOPED_TRACE(c.what);
    // Objects of earlier rows stay under the canvas. A rect comes from the parent, not from
    // siblings, so they don't disturb this one.
    SceneObject& o = engine.createObject("E", &canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    rt.pivot = c.pivot;
    const UiRect r = engine.ui().rectOf(o);
    EXPECT_NEAR(r.x, c.ax * size.x + c.bx, 1e-3);
    EXPECT_NEAR(r.y, c.ay * size.y + c.by, 1e-3);
    // The size delta adds to the span between the anchors: in the stretched row -40 makes the
    // width W - 40, and the centred pivot splits the loss, leaving x = 20.
    EXPECT_NEAR(r.w, c.aw * size.x + c.bw, 1e-3);
    EXPECT_NEAR(r.h, c.ah * size.y + c.bh, 1e-3);
  }
}

// The reference portrait screen, and a square one whose canvas is wider.
INSTANTIATE_TEST_SUITE_P(Screens, RectOf,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1080}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) {
                           return std::to_string(i.param.first) + "x" +
                                  std::to_string(i.param.second);
                         });

// Up to the widest portrait shape a wider screen widens the canvas at the
// reference height; past it the canvas keeps that shape, framed in a column
// in the middle of the screen and laid out shorter, so panels and text grow
// with the window's height instead of spreading over a wide strip.
TEST(RectOfCanvas, ScreenShapeSetsTheCanvasAndItsColumn) {
  struct Case {
    int w, h;
    bool framed;
    float left, columnWidth, scale;
    Vec2 size;
  };
  const Case cases[] = {
      {540, 960, false, 0, 540, 0.5f, {1080, 1920}},         // the reference phone
      {720, 1560, false, 0, 720, 2.0f / 3, {1080, 2340}},    // a taller phone
      {768, 1024, false, 0, 768, 0.5333333f, {1440, 1920}},  // a tablet: the widest whole
      {1080, 1080, true, 135, 810, 0.675f, {1200, 1600}},    // square: framed already
      {1920, 1080, true, 555, 810, 0.675f, {1200, 1600}},
      {2560, 1080, true, 875, 810, 0.675f, {1200, 1600}},
      {1200, 500, true, 412, 375, 0.3125f, {1200, 1600}},
  };
  Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    engine.ui().setScreenSize(c.w, c.h);
    EXPECT_EQ(engine.ui().framed(), c.framed);
    EXPECT_FLOAT_EQ(engine.ui().canvasLeft(), c.left);
    EXPECT_FLOAT_EQ(engine.ui().canvasPixelWidth(), c.columnWidth);
    EXPECT_NEAR(engine.ui().canvasScale(), c.scale, 1e-5);
    EXPECT_NEAR(engine.ui().canvasSize().x, c.size.x, 0.01);
    EXPECT_NEAR(engine.ui().canvasSize().y, c.size.y, 0.01);
  }
}

TEST(RectOfCanvas, ChildIsPlacedInItsParentsRectAndPlainGroupsPassItOn) {
  Engine engine;
  engine.ui().setScreenSize(540, 960);  // canvas 1080 x 1920
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& panel = engine.createObject("Panel", &canvas);
  auto& prt = panel.addComponent<RectTransform>();
  prt.anchorMin = {0, 0};
  prt.anchorMax = {1, 0.5f};  // the bottom half
  prt.sizeDelta = {0, 0};
  SceneObject& group = engine.createObject("Group", &panel);  // no RectTransform
  SceneObject& button = engine.createObject("Button", &group);
  auto& brt = button.addComponent<RectTransform>();
  brt.anchorMin = brt.anchorMax = {1, 1};
  brt.pivot = {1, 1};
  brt.sizeDelta = {100, 50};

  const UiRect r = engine.ui().rectOf(button);
  // The panel's right edge at 1080 minus the button's width of 100; the group between them hands
  // the panel's rect on unchanged.
  EXPECT_FLOAT_EQ(r.x, 980);
  EXPECT_FLOAT_EQ(r.y, 910);  // top of the bottom half (960) minus its height
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 50);
  const UiRect c = engine.ui().rectOf(canvas);
  EXPECT_FLOAT_EQ(c.w, 1080);
  EXPECT_FLOAT_EQ(c.h, 1920);
}

TEST(RectOfCanvas, ObjectOutsideAnyCanvasHasNoRect) {
  Engine engine;
  SceneObject& loose = engine.createObject("Loose");
  loose.addComponent<RectTransform>();
  const UiRect r = engine.ui().rectOf(loose);
  // Having a RectTransform is not enough: without a canvas above it the object gets a rect of zero
  // size.
  EXPECT_EQ(r.w, 0);
  EXPECT_EQ(r.h, 0);
}

}  // namespace
}  // namespace fl
