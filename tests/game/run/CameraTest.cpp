#include <gtest/gtest.h>

#include <string>

#include "game/run/RunRig.h"
#include "game/run/ViewFollow.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;

// The view on its own: the camera rig with the view at `viewY`, the follow
// point placed freely and an inactive skier whose hold a test may set; only
// the follow step moves anything.
struct CameraRig {
  Engine engine;
  TestRun run{engine};
  SceneObject* rigRoot = &engine.createObject("cam");
  SceneObject* rigSideways = &engine.createObject("camX", rigRoot);
  SceneObject* camera = &engine.createObject("camera", rigSideways);
  SceneObject* followPoint = &engine.createObject("camfollow");
  SceneObject* ch = &engine.createObject("ch");
  Skier* skier = nullptr;
  ObjectRef skierRef = ch, rigRef = rigRoot, sidewaysRef = rigSideways, cameraRef = camera,
            followRef = followPoint, topBarRef;
  float rate;
  ViewFollow view{engine, run.values,
                  ViewFollow::Rig{skierRef, rigRef, sidewaysRef, cameraRef, followRef, topBarRef},
                  rate};

  CameraRig(float viewY, Vec3 follow, float camXx, float smooth) : rate(smooth) {
    registerGameTypes();
    ch->setActive(false);
    skier = &ch->addComponent<Skier>();
    camera->addComponent<Camera>();
    // One frame, so that the step has a frame time to follow by.
    engine.step(1.0f / 60.0f);
    rigRoot->setPosition({0, viewY, -50});
    rigSideways->setLocalPosition({camXx, 0, 0});
    followPoint->setPosition(follow);
  }
};

TEST(CameraMove, FollowsDownWithLagAndDrawsTheOffsetBack) {
  // smoothValue 6 at 60 fps: t = 0.1.
  CameraRig r(0, {4, -10, 0}, 2, 6);
  r.view.follow();
  EXPECT_NEAR(r.rigRoot->position().y, -1, 1e-4);
  EXPECT_NEAR(r.rigSideways->localPosition().x, 1.8f, 1e-4);
  EXPECT_EQ(r.rigRoot->position().x, 0);
  EXPECT_EQ(r.rigRoot->position().z, -50);
}

TEST(CameraMove, DriftsTowardTheFollowPointWhileHeld) {
  CameraRig r(0, {4, -10, 0}, 2, 6);
  r.skier->held = true;
  r.view.follow();
  EXPECT_NEAR(r.rigSideways->localPosition().x, 2.2f, 1e-4);
}

TEST(CameraMove, NeverRisesNorDriftsWhenTheFollowPointIsLevelOrAbove) {
  for (float followY : {0.0f, 3.0f}) {
    CameraRig r(0, {4, followY, 0}, 2, 6);
    r.view.follow();
    EXPECT_EQ(r.rigRoot->position().y, 0) << followY;
    EXPECT_EQ(r.rigSideways->localPosition().x, 2) << followY;
  }
}

TEST(CameraMove, FastRateJumpsOntoTheFollowPoint) {
  CameraRig r(0, {4, -10, 0}, 2, 600);
  r.skier->held = true;
  r.view.follow();
  EXPECT_FLOAT_EQ(r.rigRoot->position().y, -10);
  EXPECT_FLOAT_EQ(r.rigSideways->localPosition().x, 4);
}

TEST(CameraMove, ViewFollowsTheRideDownAndNeverRises) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  float lastY = r.viewRig->position().y;
  bool moved = false;
  for (int i = 0; i < 600; ++i) {
    r.step();
    const float y = r.viewRig->position().y;
    ASSERT_LE(y, lastY) << "frame " << i;
    moved = moved || y < lastY;
    lastY = y;
  }
  EXPECT_TRUE(moved);
}

TEST(ViewFit, NotchedPhonesGetTheTallViewAndTheLowerTopBar) {
  struct Case {
    const char* model;
    float size;
    float barY;
  };
  const Case cases[] = {
      {"iPhone10,3", 21, -135},    {"iPhone12,5", 21, -135}, {"iPhone11,8", 21, -135},
      {"iPhone13,1", 16.64f, -50}, {"desktop", 16.64f, -50}, {"Pixel 7", 16.64f, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    RunRig r;
    r.platform->model = c.model;
    r.start();  // the screen fit runs before the first set-up
    EXPECT_EQ(r.gm->view().deviceModel(), c.model);
    EXPECT_FLOAT_EQ(r.camera->getComponent<Camera>()->orthographicSize, c.size);
    EXPECT_EQ(r.topBar->getComponent<RectTransform>()->anchoredPosition, (Vec2{0, c.barY}));
    // Only a notched phone asks for its status bar: style 1, animation 2.
    using Requests = std::vector<std::pair<int, int>>;
    const Requests expected = c.size == 21 ? Requests{{1, 2}} : Requests{};
    EXPECT_EQ(r.platform->statusBar, expected);
    // The next set-up keeps the fitted size.
    r.gm->restart();
    EXPECT_FLOAT_EQ(r.camera->getComponent<Camera>()->orthographicSize, c.size);
  }
}

TEST(ViewFit, TheViewShowsTheWholeTrackOnEveryPortraitShape) {
  // The track's edges at +-8.6 and the skier turning on them, its sprite
  // reaching past them: the standard view's half-width of 9.36 on every
  // shape. The usual 9:16 shape keeps the standard size, wider shapes too;
  // only narrower ones get a taller view.
  struct Case {
    int w, h;
  };
  const Case cases[] = {
      {540, 960},  {1080, 1920}, {768, 1024},  {1536, 2048},  // 9:16 and 4:3
      {720, 1560}, {400, 940},   {1080, 2520}, {1080, 2340}, {1440, 3200}, {1179, 2556},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RunRig r;
    r.platform->width = c.w;
    r.platform->height = c.h;
    r.start();
    const float size = r.camera->getComponent<Camera>()->orthographicSize;
    const float halfWidth = size * float(c.w) / float(c.h);
    EXPECT_GE(halfWidth, 9.36f - 1e-3f);
    if (c.w * 16 >= c.h * 9)
      EXPECT_EQ(size, 16.64f) << "the standard view";
    else
      EXPECT_NEAR(halfWidth, 9.36f, 1e-3) << "as wide as the standard view, and taller";
    r.gm->restart();
    EXPECT_EQ(r.camera->getComponent<Camera>()->orthographicSize, size)
        << "kept at the next set-up";
  }
}

TEST(ViewFit, ATallerViewTakesTheRigsMarkersOutWithItsEdges) {
  // Markers carried by the rig just beyond the view's top and bottom: the
  // spawn anchor, the removal lines, the sleigh's target. On a 19.5:9 screen
  // they keep their distance from the edges that moved out.
  RunRig r;
  SceneObject* above = &r.engine.createObject("topland", r.viewRig);
  above->setLocalPosition({0, 21.5f, 50});
  SceneObject* below = &r.engine.createObject("land", r.viewRig);
  below->setLocalPosition({0, -17, 50});
  r.camera->setLocalPosition({0, 2.5f, 0});
  r.platform->width = 720;
  r.platform->height = 1560;
  r.start();
  const float grow = r.camera->getComponent<Camera>()->orthographicSize - 16.64f;
  ASSERT_GT(grow, 3);
  EXPECT_NEAR(above->localPosition().y, 21.5f + grow, 1e-4);
  EXPECT_NEAR(below->localPosition().y, -17 - grow, 1e-4);
  EXPECT_EQ(r.viewSideways->localPosition(), (Vec3{0, 0, 0})) << "the view's own carrier stays";
  r.gm->fitView();
  EXPECT_NEAR(above->localPosition().y, 21.5f + grow, 1e-4) << "a second fit moves nothing";
}

}  // namespace
}  // namespace fl::game
