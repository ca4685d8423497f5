// The hand and its count keep beside the skier on screen, on the side towards
// the middle, and change sides only when they would not fit.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/ui/HandFollow.h"

namespace fl::game {
namespace {

// At 540x960 with a camera of size 5 at the origin the canvas is 1080x1920
// and a world unit is 192 canvas units: x 0 is canvas 540, y 0 canvas 960.
class HandFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.ui().setScreenSize(540, 960);
    engine.createObject("camera").addComponent<Camera>().orthographicSize = 5;
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    hand = &engine.createObject("hand", &canvas);
    hand->setActive(false);
    auto& rt = hand->addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};  // anchors don't matter
    rt.sizeDelta = {200, 200};
    follow = &hand->addComponent<HandFollow>();
    follow->target = skier;
    follow->gap = 60;
    follow->lift = 30;
    follow->left = 100;
    follow->right = 100;
  }
  Vec2 centre() {
    const UiRect r = engine.ui().rectOf(*hand);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void skierAt(float x, float y = 0) {
    skier->setPosition({x, y, 0});
    engine.step(0.02f);
  }

  Engine engine;
  SceneObject* skier = &engine.createObject("ch");
  SceneObject* hand = nullptr;
  HandFollow* follow = nullptr;
};

TEST_F(HandFollowTest, ShowsOnTheSideTowardsTheMiddleAndStaysThereWhileItFits) {
  skier->setPosition({-1, 1, 0});
  hand->setActive(true);
  EXPECT_EQ(follow->side(), 1);
  EXPECT_NEAR(centre().x, 348 + 160, 1e-3) << "placed as it shows";
  EXPECT_NEAR(centre().y, 960 + 192 + 30, 1e-3);

  skierAt(1);  // past the middle, still room on the right
  EXPECT_EQ(follow->side(), 1);
  EXPECT_NEAR(centre().x, 732 + 160, 1e-3);
  skierAt(2);  // 924 + 160 + 100 would leave the screen
  EXPECT_EQ(follow->side(), -1);
  EXPECT_NEAR(centre().x, 924 - 160, 1e-3);
  skierAt(0, -2);
  EXPECT_EQ(follow->side(), -1) << "no hop back as the skier passes the middle";
  EXPECT_NEAR(centre().x, 540 - 160, 1e-3);
  EXPECT_NEAR(centre().y, 960 - 384 + 30, 1e-3);

  hand->setActive(false);
  skier->setPosition({2, 0, 0});
  hand->setActive(true);
  EXPECT_EQ(follow->side(), -1) << "shown right of the middle: on the left";
  skier->setPosition({-2, 0, 0});
  hand->setActive(false);
  hand->setActive(true);
  EXPECT_EQ(follow->side(), 1);
}

}  // namespace
}  // namespace fl::game
