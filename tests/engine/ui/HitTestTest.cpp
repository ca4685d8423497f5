/*
 * Checks which button a canvas point reaches when several overlap. The fixture builds one canvas
 * with a button over its whole area and a corner button created after it; each test then changes
 * the tree, a flag or the sort order and asks again through hit(), which turns the found button
 * into its object. Points are in canvas units from the bottom-left corner, and the expected owner
 * follows from drawing order.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fl {
namespace {

// A HUD: a full-screen tap area, a pause button in the top-right corner drawn
// after it, and a panel with its own button.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setLogToStderr(false);
    engine.ui().setScreenSize(540, 960);  // canvas 1080 x 1920
    canvas.addComponent<Canvas>();
    tapArea.addComponent<Button>();  // no RectTransform: the whole canvas
    pause.addComponent<Button>();
    // Anchors and pivot at the top-right corner put the 200-unit square at x 880 to 1080 and y
    // 1720 to 1920, so corner lies inside it and centre does not.
    place(pause, {1, 1}, {1, 1}, {200, 200}, {1, 1});
  }
  static RectTransform& place(SceneObject& o, Vec2 amin, Vec2 amax, Vec2 size, Vec2 pivot) {
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = amin;
    rt.anchorMax = amax;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return rt;
  }
  SceneObject* hit(Vec2 p) {
    Button* b = engine.ui().hitTest(p);
    // A blocking image gives null as well, so null means that no button gets the tap, not that
    // nothing is under the point.
    return b ? &b->object() : nullptr;
  }

  Engine engine;
  SceneObject& canvas = engine.createObject("Canvas");
  SceneObject& tapArea = engine.createObject("TapArea", &canvas);
  SceneObject& pause = engine.createObject("Pause", &canvas);
  const Vec2 corner{1000, 1850};
  const Vec2 centre{540, 960};
};

TEST_F(HitTest, LaterSiblingIsOnTopAndTheTapAreaTakesTheRest) {
  EXPECT_EQ(hit(corner), &pause);
  EXPECT_EQ(hit(centre), &tapArea);
}

TEST_F(HitTest, InactiveOrNonInteractableButtonsLetTheTapThrough) {
  pause.setActive(false);
  EXPECT_EQ(hit(corner), &tapArea);
  pause.setActive(true);
  pause.getComponent<Button>()->interactable = false;
  EXPECT_EQ(hit(corner), &tapArea);
  tapArea.getComponent<Button>()->interactable = false;
  EXPECT_EQ(hit(corner), nullptr);
}

TEST_F(HitTest, ButtonUnderAnInactiveParentIsNotHit) {
  SceneObject& panel = engine.createObject("Panel", &canvas);
  SceneObject& ok = engine.createObject("Ok", &panel);
  ok.addComponent<Button>();
  place(ok, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0.5f, 0.5f});
  EXPECT_EQ(hit(centre), &ok);
  panel.setActive(false);
  EXPECT_EQ(hit(centre), &tapArea);
}

TEST_F(HitTest, ChildIsAboveItsParentAndALaterCanvasAboveAnEarlierOne) {
  SceneObject& child = engine.createObject("PauseIcon", &pause);
  child.addComponent<Button>();
  // The icon has no RectTransform, so it takes the pause button's rect and covers the same corner.
  EXPECT_EQ(hit(corner), &child);

  SceneObject& overlay = engine.createObject("Overlay");
  overlay.addComponent<Canvas>();
  SceneObject& full = engine.createObject("Veil", &overlay);
  full.addComponent<Button>();
  EXPECT_EQ(hit(corner), &full);
  // A higher sort order wins over creation order.
  canvas.getComponent<Canvas>()->sortOrder = 1;
  EXPECT_EQ(hit(corner), &child);
}

TEST_F(HitTest, BlockingImageStopsTapsToControlsBeneath) {
  SceneObject& backdrop = engine.createObject("Backdrop", &canvas);
  auto& img = backdrop.addComponent<Image>();
  EXPECT_EQ(hit(centre), &tapArea);  // decorative by default
  img.raycastTarget = true;
  EXPECT_EQ(hit(centre), nullptr);
  // The backdrop fills the canvas and was created last, so it covers the pause button too.
  EXPECT_EQ(hit(corner), nullptr);
}

TEST_F(HitTest, PointsOutsideEveryRectHitNothingButTheTapArea) {
  tapArea.setActive(false);
  EXPECT_EQ(hit(centre), nullptr);
  EXPECT_EQ(hit({1079, 1919}), &pause);
  EXPECT_EQ(hit({870, 1919}), nullptr);  // just left of the pause button
}

}  // namespace
}  // namespace fl
