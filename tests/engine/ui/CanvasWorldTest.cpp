// The canvas follows the camera: canvas points and world points map to each
// other through the main camera, an object moves between the world and the
// canvas without a jump on screen, and a parent's scale shrinks the rects its
// children are hit by.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fl {
namespace {

class CanvasWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setLogToStderr(false);
    engine.ui().setScreenSize(540, 960);
    camera.addComponent<Camera>();
    aim({3, -2, -50}, 5);
    canvas.addComponent<Canvas>();
  }
  void aim(Vec3 at, float size) {
    camera.setLocalPosition(at);
    camera.getComponent<Camera>()->orthographicSize = size;
  }
  // Where a world point shows on screen, in pixels: what the player sees.
  Vec2 pixelOf(Vec3 world) {
    return Camera::main(engine)
        ->view(engine.ui().screenWidth(), engine.ui().screenHeight())
        .toPixel(world.xy());
  }
  static RectTransform& place(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
  }

  Engine engine;
  SceneObject& camera = engine.createObject("Camera");
  SceneObject& canvas = engine.createObject("Canvas");
};

TEST_F(CanvasWorld, CanvasCoversWhatTheCameraShows) {
  // At 540x960 the canvas is 1080x1920; the camera shows 10 units of height.
  const UiSystem& ui = engine.ui();
  struct Case {
    Vec2 canvas;
    Vec2 world;
  };
  const Case cases[] = {
      {{540, 960}, {3, -2}},        // the centre is the camera
      {{540, 1920}, {3, 3}},        // the top edge is orthographicSize above it
      {{0, 0}, {3 - 2.8125f, -7}},  // 9:16 screen: half the width is 2.8125 units
      {{1080, 480}, {5.8125f, -4.5f}},
  };
  for (const Case& c : cases) {
    const Vec3 w = ui.canvasToWorld(c.canvas);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    EXPECT_FLOAT_EQ(w.z, -50) << "the canvas plane sits at the camera";
  }
}

// On a landscape screen the canvas is a column in the middle: its centre is
// still the camera, and its edges are the column's, not the screen's.
TEST_F(CanvasWorld, AFramedCanvasCoversTheMiddleColumnOfWhatTheCameraShows) {
  engine.ui().setScreenSize(1920, 1080);  // a 810-pixel column from x 555
  const UiSystem& ui = engine.ui();
  const float unitsPerPixel = 10.0f / 1080;
  struct Case {
    Vec2 canvas;
    Vec2 world;
  };
  const Case cases[] = {
      {{600, 800}, {3, -2}},
      {{0, 800}, {3 - 405 * unitsPerPixel, -2}},
      {{1200, 1600}, {3 + 405 * unitsPerPixel, 3}},
  };
  for (const Case& c : cases) {
    const Vec3 w = ui.canvasToWorld(c.canvas);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    const Vec2 back = ui.worldToCanvas(w);
    EXPECT_NEAR(back.x, c.canvas.x, 1e-2);
  }
}

TEST_F(CanvasWorld, WorldToCanvasUndoesCanvasToWorldOnTwoScreens) {
  aim({-7.5f, 120, -50}, 13.25f);
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    engine.ui().setScreenSize(w, h);
    const Vec2 size = engine.ui().canvasSize();
    for (const Vec2 p : {Vec2{0, 0}, Vec2{size.x, size.y}, Vec2{size.x * 0.5f, size.y * 0.5f},
                         Vec2{123.5f, 1700}, Vec2{-200, 2500}}) {
      const Vec2 back = engine.ui().worldToCanvas(engine.ui().canvasToWorld(p));
      EXPECT_NEAR(back.x, p.x, 1e-2);
      EXPECT_NEAR(back.y, p.y, 1e-2);
    }
  }
}

TEST_F(CanvasWorld, ObjectFliesIntoTheCanvasAndBackOnTheSamePixel) {
  // The element lands under a panel that is itself offset and popped to 0.5,
  // so its anchored position has to undo the panel's scale.
  SceneObject& panel = engine.createObject("Panel", &canvas);
  place(panel, {0.25f, 0.75f}, {0, 1}, {40, -60}, {500, 300});
  panel.setLocalScale({0.5f, 0.5f, 1});
  SceneObject& gift = engine.createObject("Gift");
  gift.setLocalPosition({4.1f, -0.35f, 0});
  const Vec2 seen = pixelOf(gift.position());

  ASSERT_TRUE(engine.ui().attachToCanvas(gift, panel));
  EXPECT_EQ(gift.parent(), &panel);
  ASSERT_NE(gift.getComponent<RectTransform>(), nullptr);
  const Vec2 onCanvas = pixelOf(engine.ui().worldPositionOf(gift));
  EXPECT_NEAR(onCanvas.x, seen.x, 1.0);
  EXPECT_NEAR(onCanvas.y, seen.y, 1.0);

  // The camera rides on and zooms out; the gift, on the canvas, stays put on
  // screen, so it comes back to the world somewhere else under the same pixel.
  aim({-6, -40, -50}, 8.5f);
  ASSERT_TRUE(engine.ui().detachToWorld(gift, nullptr));
  EXPECT_EQ(gift.parent(), nullptr);
  const Vec2 back = pixelOf(gift.position());
  EXPECT_NEAR(back.x, seen.x, 1.0);
  EXPECT_NEAR(back.y, seen.y, 1.0);
  EXPECT_FLOAT_EQ(gift.position().z, 0) << "back on the slope's plane";
  EXPECT_GT(std::fabs(gift.position().y - -0.35f), 10) << "the world point moved with the camera";
}

TEST_F(CanvasWorld, MovingNeedsACanvasOnTheOtherSide) {
  SceneObject& loose = engine.createObject("Loose");
  SceneObject& gift = engine.createObject("Gift");
  gift.setLocalPosition({1, 1, 0});
  EXPECT_FALSE(engine.ui().attachToCanvas(gift, loose));
  EXPECT_EQ(gift.parent(), nullptr);
  EXPECT_EQ(gift.getComponent<RectTransform>(), nullptr);
  EXPECT_FALSE(engine.ui().detachToWorld(gift, &loose));
  EXPECT_EQ(gift.parent(), nullptr);
  EXPECT_FLOAT_EQ(gift.position().x, 1);
}

TEST_F(CanvasWorld, ParentScaleShrinksItsChildrenAboutItsPivot) {
  // A 600x400 panel at the canvas centre holding a button that fills it.
  SceneObject& panel = engine.createObject("Panel", &canvas);
  auto& prt = place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  SceneObject& button = engine.createObject("Ok", &panel);
  button.addComponent<Button>();
  auto& brt = button.addComponent<RectTransform>();
  brt.anchorMin = {0, 0};
  brt.anchorMax = {1, 1};
  brt.sizeDelta = {0, 0};
  struct Case {
    Vec2 pivot;
    float scale;
    UiRect want;  // the button's rect on the canvas
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 1, {240, 760, 600, 400}},
      {{0.5f, 0.5f}, 0.5f, {390, 860, 300, 200}},   // shrinks towards its centre
      {{0, 0}, 0.5f, {540, 960, 300, 200}},         // towards its bottom-left corner
      {{0.5f, 0.5f}, 1.06f, {222, 748, 636, 424}},  // the overshoot of a pop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << " scale " << c.scale);
    prt.pivot = c.pivot;
    panel.setLocalScale({c.scale, c.scale, 1});
    const UiRect r = engine.ui().rectOf(button);
    EXPECT_NEAR(r.x, c.want.x, 1e-3);
    EXPECT_NEAR(r.y, c.want.y, 1e-3);
    EXPECT_NEAR(r.w, c.want.w, 1e-3);
    EXPECT_NEAR(r.h, c.want.h, 1e-3);
    // Taps follow the drawn rect: just inside it presses, just outside not.
    EXPECT_EQ(engine.ui().hitTest({c.want.x + 2, c.want.y + 2}), button.getComponent<Button>());
    EXPECT_EQ(engine.ui().hitTest({c.want.x + c.want.w + 2, c.want.y + c.want.h * 0.5f}), nullptr);
    EXPECT_EQ(engine.ui().hitTest({c.want.x - 2, c.want.y + c.want.h - 2}), nullptr);
  }
}

}  // namespace
}  // namespace fl
