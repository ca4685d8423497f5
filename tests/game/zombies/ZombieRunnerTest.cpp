#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/JumpingZombie.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

constexpr float kDt = 0.1f;

struct ClipLog : AudioBackend {
  std::vector<std::string>* plays;
  explicit ClipLog(std::vector<std::string>* p) : plays(p) {}
  void playOneShot(const void*, const std::string& clip, float) override { plays->push_back(clip); }
  void stopSource(const void*) override {}
};

// A zombie root with its edge marker and zones, built inactive the way the
// pool hands copies out; the spawner's part (place, rotate, speed, activate)
// is left to each test.
class ZombieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    engine.setLogToStderr(false);
    // These steps are long on purpose, to cross events or edges within one
    // frame (as a 60 Hz frame can too); the engine's cutting of long frames
    // into short ones is tested on its own.
    engine.setLongestFrame(0);
    engine.audio().setBackend(std::make_unique<ClipLog>(&sounds));
    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    auto& player = se.addComponent<SoundEffects>();
    player.zombie01 = {"z1"};
    player.zombie02 = {"z2"};
    player.zombie03 = {"z3"};
    player.zombie04 = {"z4"};
    player.zombie05 = {"z5"};
    se.setActive(true);
    engine.step(kDt);
  }

  template <class Z>
  Z& makeZombie(float margin) {
    SceneObject& root = engine.createObject("zombie");
    root.setActive(false);
    // Straight below the root, so the margin doesn't depend on the rotation.
    SceneObject& marker = engine.createObject("posinfo", &root);
    marker.setLocalPosition({margin, 0, 0});
    auto& z = root.addComponent<Z>();
    z.marginMarker = &marker;
    z.noticeZone = &engine.createObject("notice", &root);
    z.catchZone = &engine.createObject("catch", &engine.createObject("body", &root));
    return z;
  }
  // Takes the copy through its first life, so its bound is the setpoint.
  template <class Z>
  void firstLife(Z& z) {
    z.object().setActive(true);
    engine.step(kDt);
    z.object().setActive(false);
  }
  template <class Z>
  void spawn(Z& z, Vec3 at, Vec3 euler, float speed) {
    z.object().setPosition(at);
    z.object().setEuler(euler);
    z.speed = speed;
    z.object().setActive(true);
  }

  std::vector<std::string> sounds;
  Engine engine;
  TestRun testRun{engine};
};

TEST_F(ZombieTest, LeftEdgeBounceLandsExactlyOnTheBoundAndTurnsInTheSameFrame) {
  liveRun().spawnAnchor = {6, 20, 0};
  auto& z = makeZombie<CommonZombie>(0.5f);
  firstLife(z);
  ASSERT_EQ(z.bound().x, 6);
  spawn(z, {-5.0f, 0, 0}, {0, 0, 20}, 4);  // one step (activation) from the edge
  ASSERT_EQ(z.headingLeft, 1) << "heading read from the Y rotation";
  engine.step(kDt);
  EXPECT_EQ(z.object().position().x, z.edgeMargin() - 6);
  EXPECT_EQ(z.object().euler(), (Vec3{0, 180, 20}));
  EXPECT_EQ(z.headingLeft, 0);

  const Vec3 before = z.object().position();
  engine.step(kDt);
  const Vec3 d = z.object().position() - before;
  EXPECT_NEAR(d.x, 4 * kDt * std::cos(20 * kDegToRad), 1e-5) << "runs right now";
  EXPECT_NEAR(d.y, -4 * kDt * std::sin(20 * kDegToRad), 1e-5) << "still down the slope";
}

TEST_F(ZombieTest, RightEdgeBounceSendsTheZombieBackLeft) {
  liveRun().spawnAnchor = {6, 20, 0};
  auto& z = makeZombie<CommonZombie>(0.5f);
  firstLife(z);
  spawn(z, {5.0f, 0, 0}, {0, 180, 30}, 4);
  ASSERT_EQ(z.headingLeft, 0);
  engine.step(kDt);
  EXPECT_EQ(z.object().position().x, 6 - z.edgeMargin());
  EXPECT_EQ(z.object().euler(), (Vec3{0, 0, 30}));
  EXPECT_EQ(z.headingLeft, 1);
}

TEST_F(ZombieTest, AFreshCopysFirstActivationRunsAgainstABoundOfZero) {
  liveRun().spawnAnchor = {6, 20, 0};
  struct Case {
    const char* what;
    Vec3 euler;
    float x;
    int headingAfter;
  } cases[] = {
      {"heading left, ends left of 0", {0, 0, 0}, 0.1f, 0},
      {"heading right, ends right of 0", {0, 180, 0}, -0.1f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& z = makeZombie<CommonZombie>(0.5f);
    z.object().setPosition({c.x, 0, 0});
    z.object().setEuler(c.euler);
    z.speed = 4;
    engine.step(kDt);  // the activation's own step uses this frame's time
    z.object().setActive(true);
    EXPECT_EQ(z.object().position().x, 0) << "margin 0, bound 0";
    EXPECT_EQ(z.headingLeft, c.headingAfter);
    EXPECT_EQ(z.bound().x, 0);
    engine.step(kDt);
    EXPECT_EQ(z.bound().x, 6) << "read before the copy's first frame";
    EXPECT_EQ(z.activations, 1);
  }
}

TEST_F(ZombieTest, SpeedUpTwiceThenStopReturnsToTheFirstBoostNotTheStart) {
  auto& z = makeZombie<CommonZombie>(0.5f);
  spawn(z, {0, 0, 0}, {0, 0, 10}, 4);
  z.SpeedUp();
  z.SpeedUp();
  EXPECT_FLOAT_EQ(z.speed, 9);
  EXPECT_FLOAT_EQ(z.savedSpeed(), 6);
  EXPECT_EQ(sounds.size(), 2u) << "a growl per boost";
  for (const auto& s : sounds) EXPECT_EQ(s.substr(0, 1), "z");

  z.Stop();
  EXPECT_FLOAT_EQ(z.speed, 6);
  EXPECT_EQ(z.runningRoutines(), 0);
  const Vec3 at = z.object().position();
  engine.step(kDt);
  EXPECT_EQ(z.object().position(), at) << "stopped where it was";
  z.Move();
  engine.step(kDt);
  EXPECT_NE(z.object().position(), at);
}

TEST_F(ZombieTest, SecondKindAddsItsJumpSpeedAndKeepsItsContentHeading) {
  liveRun().spawnAnchor = {6, 20, 0};
  auto& z = makeZombie<JumpingZombie>(0.5f);
  z.jumpSpeed = 2.5f;
  z.headingLeft = 1;
  firstLife(z);
  // Rotated to run right, but the flag still says left: the left edge is
  // the one it watches.
  spawn(z, {5.45f, 0, 0}, {0, 180, 0}, 4);
  EXPECT_EQ(z.headingLeft, 1);
  engine.step(kDt);
  EXPECT_GT(z.object().position().x, 6 - z.edgeMargin()) << "the right edge isn't tested";
  EXPECT_EQ(z.activations, 2);

  z.SpeedUp();
  z.SpeedUp();
  EXPECT_FLOAT_EQ(z.speed, 9);
  EXPECT_FLOAT_EQ(z.savedSpeed(), 6.5f);
  z.Stop();
  EXPECT_FLOAT_EQ(z.speed, 6.5f);
}

TEST_F(ZombieTest, ActivationSetsTheZonesAndFreezingSwitchesThemOff) {
  auto& z = makeZombie<CommonZombie>(0.5f);
  SceneObject& bodyZone = engine.createObject("body", &z.object());
  bodyZone.setActive(false);
  z.bodyZone = &bodyZone;
  z.catchZone->setActive(true);
  spawn(z, {0, 0, 0}, {0, 0, 10}, 4);
  EXPECT_TRUE(z.noticeZone->activeInHierarchy());
  EXPECT_FALSE(z.catchZone->activeSelf());
  EXPECT_TRUE(bodyZone.activeInHierarchy());

  z.AllStop();
  EXPECT_TRUE(z.object().activeInHierarchy()) << "frozen, not removed";
  EXPECT_FALSE(z.noticeZone->activeSelf());
  EXPECT_FALSE(bodyZone.activeSelf());
  EXPECT_EQ(z.runningRoutines(), 0);
}

}  // namespace
}  // namespace fl::game
