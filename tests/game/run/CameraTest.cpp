/*
 * Checks the camera step of the game manager and its fitting of the view to the device. The camera
 * tests place the view, the sideways offset and the follow point by hand, call CameraMove once and
 * compare with a hand-worked blend; one test instead rides a real run for 600 frames. The device
 * test sets the platform's model after building the rig, then calls DeviceSet and reads back the
 * view size, the top bar and the status bar requests.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/run/RunRig.h"

namespace fl::game {
namespace {

using test::RunRig;

// The rig with the view at y 0 and the follow point placed freely; the
// character stays inactive so only the camera step moves anything.
struct CameraRig : RunRig {
  CameraRig(float viewY, Vec3 follow, float camXx, float smooth) {
    start();
    cam->setPosition({0, viewY, -50});
    camX->setLocalPosition({camXx, 0, 0});
    camfollow->setParent(nullptr);
    camfollow->setPosition(follow);
    gm->smoothValue = smooth;
  }
};

TEST(CameraMove, FollowsDownWithLagAndDrawsTheOffsetBack) {
  // smoothValue 6 at 60 fps: t = 0.1.
  CameraRig r(0, {4, -10, 0}, 2, 6);
  // Height: 0 + (-10 - 0) * 0.1 = -1. The offset is drawn toward 0: 2 + (0 - 2) * 0.1 = 1.8.
  r.gm->CameraMove();
  EXPECT_NEAR(r.cam->position().y, -1, 1e-4);
  EXPECT_NEAR(r.camX->localPosition().x, 1.8f, 1e-4);
  EXPECT_EQ(r.cam->position().x, 0);
  EXPECT_EQ(r.cam->position().z, -50);
}

// With `eat` set the offset heads for the follow point's x of 4 instead of 0: 2 + (4 - 2) * 0.1 =
// 2.2.
TEST(CameraMove, DriftsTowardTheFollowPointWhileHeld) {
  CameraRig r(0, {4, -10, 0}, 2, 6);
  r.skier->eat = true;
  r.gm->CameraMove();
  EXPECT_NEAR(r.camX->localPosition().x, 2.2f, 1e-4);
}

TEST(CameraMove, NeverRisesNorDriftsWhenTheFollowPointIsLevelOrAbove) {
  for (float followY : {0.0f, 3.0f}) {
    CameraRig r(0, {4, followY, 0}, 2, 6);
    r.gm->CameraMove();
    EXPECT_EQ(r.cam->position().y, 0) << followY;
    EXPECT_EQ(r.camX->localPosition().x, 2) << followY;
  }
}

// 600 at 60 fps gives a blend of 10, which has to be capped at 1: uncapped, the height would
// overshoot to -100.
TEST(CameraMove, FastRateJumpsOntoTheFollowPoint) {
  CameraRig r(0, {4, -10, 0}, 2, 600);
  r.skier->eat = true;
  r.gm->CameraMove();
  EXPECT_FLOAT_EQ(r.cam->position().y, -10);
  EXPECT_FLOAT_EQ(r.camX->localPosition().x, 4);
}

TEST(CameraMove, ViewFollowsTheRideDownAndNeverRises) {
  RunRig r;
  r.start();
  r.act(RunState::BeginRun);
  float lastY = r.cam->position().y;
  bool moved = false;
  for (int i = 0; i < 600; ++i) {
    r.step();
    const float y = r.cam->position().y;
    // Equal heights pass, since the view may rest for a frame; `moved` then guards against a view
    // that never left its start.
    ASSERT_LE(y, lastY) << "frame " << i;
    moved = moved || y < lastY;
    lastY = y;
  }
  EXPECT_TRUE(moved);
}

TEST(DeviceSet, NotchedPhonesGetTheTallViewAndTheLowerTopBar) {
  struct Case {
    const char* model;
    float size;
    float barY;
  };
  // The prefix alone doesn't decide: iPhone13,1 gets the same view as a desktop.
  const Case cases[] = {
      {"iPhone10,3", 21, -135},    {"iPhone12,5", 21, -135}, {"iPhone11,8", 21, -135},
      {"iPhone13,1", 16.64f, -50}, {"desktop", 16.64f, -50}, {"Pixel 7", 16.64f, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    RunRig r;
    r.platform->model = c.model;
    r.start();
    r.gm->DeviceSet();
    EXPECT_EQ(r.gm->deviceInfo(), c.model);
    EXPECT_FLOAT_EQ(r.camera->getComponent<Camera>()->orthographicSize, c.size);
    EXPECT_EQ(r.topBar->getComponent<RectTransform>()->anchoredPosition, (Vec2{0, c.barY}));
    // Only a notched phone asks for its status bar: style 1, animation 2.
    using Requests = std::vector<std::pair<int, int>>;
    const Requests expected = c.size == 21 ? Requests{{1, 2}} : Requests{};
    EXPECT_EQ(r.platform->statusBar, expected);
    // The next set-up keeps the fitted size.
    r.gm->Restart();
    EXPECT_FLOAT_EQ(r.camera->getComponent<Camera>()->orthographicSize, c.size);
  }
}

}  // namespace
}  // namespace fl::game
