/*
 * Drives one chMove character through a small scene built by hand and checks its placement, edge
 * turns, taps, shaking loose and camera sizes. The fixture wires the character while it is
 * inactive, and a test then calls activate(), which sets the run state and starts the descent.
 * After that a test puts the skier where it wants it and either steps the engine or calls
 * TouchSwitch directly. Results are read from the position, the monvec heading, the sound log and
 * the sprays. The run state, touchfast and insnowball are static, so SetUp resets the game statics
 * before building anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/character/chMove.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"
#include "game/zombies/JombieMove.h"
#include "game/zombies/checkZombie.h"

namespace fl::game {
namespace {

// At speed 8 one step covers 0.4 units, about 0.386 of it sideways at a 15 degree tilt, so a skier
// put 0.01 short of an edge crosses it in a single step.
constexpr float kDt = 0.05f;
// The x of the setposinfo marker. With the measured margin of 0.5 the skier turns at -7.5 and 7.5.
constexpr float kHalfWidth = 8;

// Every clip any source was asked to play, in order.
struct ClipLog : AudioBackend {
  std::vector<std::string>* plays;
  explicit ClipLog(std::vector<std::string>* p) : plays(p) {}
  void playOneShot(const void*, const std::string& clip, float) override { plays->push_back(clip); }
  // Logged under its own mark, so a stop keeps its place in the order and turnSounds() doesn't
  // count it.
  void stopSource(const void*) override { plays->push_back("<stop>"); }
};

// The character with just what it touches: a camera, the track marker, the
// margin marker, a trail, the spray anchor, the sound player and a pool of
// sprays.
class ChMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    resetGameStatics();
    engine.setLogToStderr(false);
    engine.audio().setBackend(std::make_unique<ClipLog>(&sounds));

    ObjectDesc spray;
    spray.name = "spray";
    spray.tag = "snoweffect";
    db.templates["spray"] = spray;
    engine.setContent(&db);
    SceneObject& poolObj = engine.createObject("pool");
    // Held inactive while its list is set, so that the pool can't start before it knows what to
    // hold.
    poolObj.setActive(false);
    auto& pool = poolObj.addComponent<ObjectPooler>();
    pool.itemsToPool = {{TemplateRef{&db.templates["spray"], "spray"}, 2, false}};
    poolObj.setActive(true);

    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    se.addComponent<SEmanager>().skiturn = {"skiturn"};
    se.setActive(true);

    camObj = &engine.createObject("camera");
    camera = &camObj->addComponent<Camera>();
    camera->orthographicSize = 16.64f;
    engine.createObject("setposinfo").setPosition({kHalfWidth, 3, 0});
    // Measured once, right after the character is put at x 10.9.
    engine.createObject("posinfo").setPosition({10.4f, 9.6f, 0});

    chObj = &engine.createObject("ch");
    // Stays inactive through SetUp, because activation places the skier and starts the descent,
    // and needs the references below to be set.
    chObj->setActive(false);
    trail = &engine.createObject("trail", chObj).addComponent<TrailRenderer>();
    anchor = &engine.createObject("snoweffectpo", chObj);
    anchor->setLocalPosition({0, -0.5f, 0});
    ch = &chObj->addComponent<chMove>();
    ch->cam = camObj;
    ch->trail = &trail->object();
    ch->snoweffectpo = anchor;
    ch->posinfo = engine.findAny("posinfo");
    ch->setposinfo = engine.findAny("setposinfo");
    engine.step(kDt);  // the pool fills, the sound player takes its source
  }

  // The state goes in before the activation, which already runs the descent's first step. An
  // object that is already active must be deactivated first for this to activate it again.
  void activate(int runState = RunState::Running) {
    GameManager::state = runState;
    chObj->setActive(true);
  }
  float x() const { return chObj->position().x; }
  // Meaningful after activate(), since the margin is measured then: -8 + 0.5 = -7.5.
  float leftEdge() const { return ch->edgeMargin() - kHalfWidth; }
  float rightEdge() const { return kHalfWidth - ch->edgeMargin(); }
  void putAt(float px) { chObj->setPosition({px, 0, 0}); }
  int activeSprays() const {
    int n = 0;
    for (auto* s : engine.findAllWithTag("snoweffect")) n += s->activeInHierarchy();
    return n;
  }
  int turnSounds() const { return int(std::count(sounds.begin(), sounds.end(), "skiturn")); }

  // Outlive the engine: its objects' teardown still reaches both.
  std::vector<std::string> sounds;
  ContentDB db;
  // Members are destroyed in reverse order of declaration, so the engine has to stay below the log
  // and the content to be torn down before them.
  Engine engine;
  SceneObject* camObj = nullptr;
  Camera* camera = nullptr;
  SceneObject* chObj = nullptr;
  SceneObject* anchor = nullptr;
  TrailRenderer* trail = nullptr;
  chMove* ch = nullptr;
};

TEST_F(ChMoveTest, ActivationPlacesTheSkierRightOfTheTrackRidingDownLeft) {
  // Cleared first, so that the 1 read below must come from the activation.
  trail->time = 0;
  activate();
  EXPECT_EQ(chObj->position(), (Vec3{10.9f, 9.6f, 0}));
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
  EXPECT_EQ(ch->monvec, 1);
  EXPECT_TRUE(ch->move) << "the descent's first step runs inside the activation";
  EXPECT_EQ(ch->sp, 8);
  EXPECT_EQ(chMove::touchfast, 20);
  EXPECT_EQ(trail->time, 1);
  EXPECT_EQ(ch->trackLimit().x, kHalfWidth);
  // The skier at 10.9 less the posinfo marker at 10.4.
  EXPECT_EQ(ch->edgeMargin(), 0.5f) << "measured after the placement";

  engine.step(kDt);
  // One step of 0.4 along the 15 degree slope: about 0.386 to the left and 0.104 down.
  const float d = 8 * kDt;
  EXPECT_NEAR(x(), 10.9f - d * std::cos(15 * kDegToRad), 1e-5);
  EXPECT_NEAR(chObj->position().y, 9.6f - d * std::sin(15 * kDegToRad), 1e-5);
}

TEST_F(ChMoveTest, TapsAreIgnoredUntilTheSkierIsInsideTheTrack) {
  activate();
  // The skier still stands at 10.9, beyond the right edge at 7.5.
  ch->TouchSwitch();
  EXPECT_EQ(ch->monvec, 1);
  EXPECT_EQ(turnSounds(), 0);
  // The right edge isn't tested while riding towards the left one.
  engine.step(kDt);
  EXPECT_GT(x(), rightEdge());
  EXPECT_EQ(ch->monvec, 1);
}

TEST_F(ChMoveTest, LeftEdgeTurnsTheSkierExactlyOnTheEdgeWithSoundAndSpray) {
  activate();
  // From -7.49 the step would end near -7.88, so the exact -7.5 expected below shows that the
  // skier is put back on the edge.
  putAt(leftEdge() + 0.01f);
  chObj->setEuler({0, 0, 15});
  engine.step(kDt);
  EXPECT_EQ(x(), leftEdge());
  EXPECT_EQ(chObj->euler(), (Vec3{0, 180, 15}));
  EXPECT_EQ(ch->monvec, 0);
  EXPECT_EQ(turnSounds(), 1);
  ASSERT_EQ(activeSprays(), 1);
  SceneObject* spray = engine.findWithTag("snoweffect");
  EXPECT_EQ(spray->parent(), anchor);
  EXPECT_NEAR(spray->position().x, anchor->position().x, 1e-5);
  EXPECT_NEAR(spray->position().y, anchor->position().y, 1e-5);
  // Sprayed for the heading before the turn (down-left), then carried
  // round by the skier's flip since it hangs on the skis.
  const Mat3 flip = Mat3::fromEuler({0, 180, 15}) * Mat3::fromEuler({0, 0, 15}).inverse();
  // A child turns with its parent, so the spray's first rotation is multiplied on the left by the
  // flip, which is the skier's new rotation times the inverse of the old one.
  const Vec3 want = flip * Mat3::fromEuler({-100, -90, 90}) * Vec3{0, 0, 1};
  const Vec3 got = spray->worldRotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);

  const float before = x();
  engine.step(kDt);
  EXPECT_GT(x(), before) << "rides down-right after the turn";
}

TEST_F(ChMoveTest, RightEdgeTurnsTheSkierBackDownLeftKeepingItsTilt) {
  activate();
  putAt(rightEdge() - 0.01f);
  // A tilt of 12 instead of the usual 15 shows that the turn keeps the tilt it finds and changes
  // just the y angle.
  chObj->setEuler({0, 180, 12});
  ch->monvec = 0;
  engine.step(kDt);
  EXPECT_EQ(x(), rightEdge());
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 12}));
  EXPECT_EQ(ch->lastTilt(), 12);
  EXPECT_EQ(ch->monvec, 1);
  EXPECT_EQ(turnSounds(), 1);
}

TEST_F(ChMoveTest, AfterALeftTurnTheRightEdgeIsTestedInTheSameFrame) {
  // A track narrower than the margin: once put on the left line the skier
  // is already past the right one, so the same frame turns it back.
  engine.findAny("setposinfo")->setPosition({0.25f, 0, 0});
  activate();
  // With a limit of 0.25 and a margin of 0.5 the left line lies at 0.25 and the right one at
  // -0.25. The skier is put on 0.25, is then past -0.25, and ends there after two turns with its
  // first heading.
  const float limit = ch->trackLimit().x;
  putAt(-5);
  engine.step(kDt);
  EXPECT_EQ(turnSounds(), 2);
  EXPECT_EQ(ch->monvec, 1);
  EXPECT_EQ(x(), limit - ch->edgeMargin());
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
}

TEST_F(ChMoveTest, OutsideTheRunningStateAnEdgeHoldsTheSkierWithoutTurningIt) {
  for (int state : {RunState::BeginRun, RunState::Idle, RunState::StartCountdown}) {
    SCOPED_TRACE(state);
    // Deactivated so that activate() starts the descent afresh under the next state.
    chObj->setActive(false);
    sounds.clear();
    activate(state);
    putAt(leftEdge() + 0.01f);
    chObj->setEuler({0, 0, 15});
    engine.step(kDt);
    // Read after the step that reached the edge, so the next step shows the slide while x is held.
    const float y0 = chObj->position().y;
    engine.step(kDt);
    EXPECT_EQ(x(), leftEdge());
    EXPECT_LT(chObj->position().y, y0) << "slides down along the edge";
    EXPECT_EQ(ch->monvec, 1);
    EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
    EXPECT_EQ(turnSounds(), 0);
    EXPECT_EQ(activeSprays(), 0);
    ch->TouchSwitch();
    EXPECT_EQ(ch->monvec, 1) << "a tap while the run is not Running is dropped";
  }
}

TEST_F(ChMoveTest, TapBoundsAreInclusive) {
  activate();
  ASSERT_EQ(ch->edgeMargin(), 0.5f);  // keeps edge arithmetic exact
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float x;
    bool turns;
  } cases[] = {
      {"exactly on the left edge", leftEdge(), true},
      // A hair that survives the margin's subtraction: the next float out.
      {"a hair left of it", std::nextafter(-kHalfWidth, -inf) + 0.5f, false},
      {"exactly on the right edge", rightEdge(), true},
      {"a hair right of it", std::nextafter(kHalfWidth, inf) - 0.5f, false},
      {"mid-track", 0, true},
  };
  // The next float beyond 8 is 2^-20 away. Less the margin it is 7.5 + 2^-20, which is still exact
  // because floats between 4 and 8 lie 2^-21 apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putAt(c.x);
    // Read anew for each case, since a tap that turned the skier leaves the heading flipped. No
    // step runs in between, so the position stays as put.
    const int before = ch->monvec;
    ch->TouchSwitch();
    EXPECT_EQ(ch->monvec != before, c.turns);
  }
}

TEST_F(ChMoveTest, ATapWhileTrappedCountsDownInsteadOfTurning) {
  activate();
  putAt(0);
  // Set after activate(), which clears it.
  chMove::insnowball = true;
  ch->TouchSwitch();
  EXPECT_EQ(chMove::touchfast, 19);
  EXPECT_EQ(ch->monvec, 1);
  EXPECT_EQ(turnSounds(), 0);
}

TEST_F(ChMoveTest, TwentyReversalsShakeAHoldingZombieOff) {
  activate();
  putAt(0);
  SceneObject& zombieObj = engine.createObject("zombie", chObj);
  // Inactive, so its own behaviours don't run and the lost parent below comes from the skier's
  // call.
  zombieObj.setActive(false);
  zombieObj.addComponent<checkZombie>().check = 1;
  zombieObj.addComponent<JombieMove>();
  // Both are set after activate(), which would let go of the zombie and restore the speed to 8.
  ch->eat = true;
  ch->sp = 2;
  // Nineteen taps take touchfast from 20 to 1. The twentieth releases the skier and sets the
  // counter back to 20 and the speed to 8.
  for (int i = 0; i < 19; ++i) ch->TouchSwitch();
  EXPECT_TRUE(ch->eat);
  EXPECT_EQ(chMove::touchfast, 1);
  EXPECT_EQ(zombieObj.parent(), chObj);

  ch->TouchSwitch();
  EXPECT_FALSE(ch->eat);
  EXPECT_EQ(zombieObj.parent(), nullptr) << "the zombie was told to let go";
  EXPECT_EQ(chMove::touchfast, 20);
  EXPECT_EQ(ch->sp, 8);
}

TEST_F(ChMoveTest, ActivationReleasesWhatAnEarlierAttemptLeftHoldingOrTrapping) {
  SceneObject& ball = engine.createObject("ball");
  // Far from the origin, so a skier placed while still in the ball's frame would miss the expected
  // spot by (-3, -40).
  ball.setPosition({-3, -40, 0});
  chObj->setParent(&ball);
  ch->eat = true;
  chMove::insnowball = true;
  // No step follows, so the 0.386 left and 0.104 down checked below are moved within the
  // activation itself.
  activate(10);
  EXPECT_EQ(chObj->parent(), nullptr);
  EXPECT_FALSE(ch->eat);
  EXPECT_FALSE(chMove::insnowball);
  // Letting go restored the riding speed before the descent's first step.
  EXPECT_NEAR(x(), 10.9f - 8 * kDt * std::cos(15 * kDegToRad), 1e-4);
  EXPECT_NEAR(chObj->position().y, 9.6f - 8 * kDt * std::sin(15 * kDegToRad), 1e-4);
}

TEST_F(ChMoveTest, ZoomInSizeFollowsTheCameraSizeAtActivation) {
  struct Case {
    float camera, zoomIn;
  } cases[] = {{16.64f, 9.64f}, {21, 14}, {16.65f, 14}};
  // The third case rules out a plain difference: 16.64 and 21 both lose 7, but 16.65 gives 14 and
  // not 9.65.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    chObj->setActive(false);
    camera->orthographicSize = c.camera;
    activate();
    EXPECT_EQ(ch->zoomInSize(), c.zoomIn);
    EXPECT_EQ(ch->zoomOutSize(), c.camera);
  }
}

}  // namespace
}  // namespace fl::game
