/*
 * Drives a Skier through a small hand-built scene in a real Engine and checks what it does to
 * position, heading, energy, camera, animations, sounds and traces. The fixture builds the scene
 * with the character switched off. A test then changes what it needs, calls activate(), and either
 * calls the skier directly (tap, TouchTree, onTriggerEnter) or lets time pass in fixed frames of
 * kDt. The run's shared state is read and written through liveRun(), and energy is the x scale of
 * the bar object, so a test can set up either by hand. Parameterised suites derive from the same
 * fixture, so their cases start from the same scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieKind.h"
#include "tests/game/TestRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

// One frame in seconds. At the riding speed of 8 a frame covers 0.4 units, which is the distance
// most position checks are built on.
constexpr float kDt = 0.05f;
constexpr float kHalfWidth = 8;

// Every clip any source was asked to play, in order.
struct ClipLog : AudioBackend {
  // Not owned. The vector belongs to the fixture and must outlive the engine, which owns this
  // backend.
  std::vector<std::string>* plays;
  explicit ClipLog(std::vector<std::string>* p) : plays(p) {}
  void playOneShot(const void*, const std::string& clip, float) override { plays->push_back(clip); }
  // Stops go into the same list under a name that is no clip here, so turnSounds() doesn't count
  // them.
  void stopSource(const void*) override { plays->push_back("<stop>"); }
};

// An animator controller whose states are the given names, each a still
// pose that holds, so a test reads back what was played last.
std::shared_ptr<const AnimatorController> states(std::initializer_list<const char*> names) {
  nlohmann::json j;
  // The first name doubles as the default state, so the list must not be empty, and a test that
  // expects "chidle" or "camidle" is checking that nothing else was played.
  j["default"] = *names.begin();
  for (const char* n : names)
    j["states"][n] = {{"clip", {{"length", 0}, {"tracks", nlohmann::json::array()}}}};
  return parseAnimatorController(j, "test.json");
}

// A heart as the character meets it: Boom draws the kind a test gave it and
// leaves it where a heart does, in the run's lastHeart.
struct HeartProbe : Behaviour {
  // HeartProbe is local to this file, so the skier's code can't name the type; it reaches Boom
  // through the name registered here.
  static void reflect(TypeBuilder<HeartProbe>& t) { t.op("Boom", &HeartProbe::Boom); }
  int item = 0;
  int booms = 0;
  void Boom() {
    ++booms;
    // The kind is handed over through the run's state and not by a return value, so lastHeart
    // changes only once Boom has run.
    liveRun().lastHeart = item;
  }
};

// The character with just what it touches: a camera that shakes, the track
// marker, the margin marker, a trail, the spray anchor, the energy bar, the
// hold's and the hit's effects, the hand with its count, the sound player and
// a pool of sprays.
class ChMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    // SetUp runs for every test, but the static initialiser runs once per process, so the type is
    // registered a single time. The comma expression only serves to give the bool a value.
    static const bool probes = (registerType<HeartProbe>("HeartProbe"), true);
    (void)probes;
    engine.setLogToStderr(false);
    // These steps are long on purpose, to cross events or edges within one
    // frame (as a 60 Hz frame can too); the engine's cutting of long frames
    // into short ones is tested on its own.
    engine.setLongestFrame(0);
    engine.audio().setBackend(std::make_unique<ClipLog>(&sounds));

    ObjectDesc spray;
    spray.name = "spray";
    spray.tag = "snoweffect";
    db.templates["spray"] = spray;
    engine.setContent(&db);
    SceneObject& poolObj = engine.createObject("pool");
    // Switched off while it is put together, so the pool's item list is complete before the
    // component becomes active. The sound player below and the zombies in holdWith() are built the
    // same way.
    poolObj.setActive(false);
    auto& pool = poolObj.addComponent<ObjectPooler>();
    pool.itemsToPool = {{TemplateRef{&db.templates["spray"], "spray"}, 2, false}};
    poolObj.setActive(true);

    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    se.addComponent<SoundEffects>().skiTurn = {"skiturn"};
    se.setActive(true);

    camObj = &engine.createObject("camera");
    camera = &camObj->addComponent<Camera>();
    // The size a zoom returns to. Activation derives the zoomed-in size from it, 9.64 here, so the
    // camera tests depend on this number.
    camera->orthographicSize = 16.64f;
    camAnim = &camObj->addComponent<Animator>();
    camAnim->setController(states({"camidle", "camshake"}));
    barObj = &engine.createObject("mpbar");
    // An x scale of 0.1 is a full bar. Hits, hearts and the drain all work on this scale, so their
    // amounts are hundredths and thousandths.
    barObj->setLocalScale({0.1f, 1, 1});
    barAnim = &barObj->addComponent<Animator>();
    barAnim->setController(states({"energybaridle", "energybardown"}));
    hand = &engine.createObject("imageHandOj");
    hand->setActive(false);
    count = &engine.createObject("TextTouchC", hand).addComponent<Text>();
    holdFx = &engine.createObject("holdfx");
    holdFx->setActive(false);
    hitFx = &engine.createObject("hitfx");
    hitFx->setActive(false);
    // Its x is the track's half width: with the 0.5 margin below, the turning edges lie at -7.5
    // and 7.5.
    engine.createObject("setposinfo").setPosition({kHalfWidth, 3, 0});
    // Measured once, right after the character is put at its start.
    engine.createObject("posinfo").setPosition(Skier::kStartPoint - Vec3{0.5f, 0, 0});

    chObj = &engine.createObject("ch");
    // Stays off until activate(), because activation already places the skier and starts the
    // descent; the references set below have to be in place by then.
    chObj->setActive(false);
    trail = &engine.createObject("trail", chObj).addComponent<TrailRenderer>();
    anchor = &engine.createObject("snoweffectpo", chObj);
    anchor->setLocalPosition({0, -0.5f, 0});
    collider = &chObj->addComponent<BoxCollider>();
    chAnim = &chObj->addComponent<Animator>();
    chAnim->setController(states({"chidle", "choutsnow", "chscaleup", "chscaledown"}));
    ch = &chObj->addComponent<Skier>();
    ch->bar = barObj;
    ch->tapHand = hand;
    ch->tapsLabel = &count->object();
    ch->holdEffect = holdFx;
    ch->energyDownFx = hitFx;
    ch->gameCamera = camObj;
    ch->trail = &trail->object();
    ch->sprayAnchor = anchor;
    ch->marginMarker = engine.findAny("posinfo");
    ch->trackEdgeMarker = engine.findAny("setposinfo");
    engine.step(kDt);  // the pool fills, the sound player takes its source
  }

  void activate(int runState = RunState::Running) {
    // The state is written before the character wakes, so whatever runs inside the activation
    // already sees it.
    liveRun().state = runState;
    chObj->setActive(true);
  }
  float x() const { return chObj->position().x; }
  // Both edges use the margin measured at activation, so they are meaningful only after
  // activate(). With a margin of 0.5 this gives 0.5 - 8 = -7.5.
  float leftEdge() const { return ch->edgeMargin() - kHalfWidth; }
  float rightEdge() const { return kHalfWidth - ch->edgeMargin(); }
  // Changes position only. Heading and rotation stay as they were, so a test that needs another
  // direction sets euler and headingLeft as well.
  void putAt(float px) { chObj->setPosition({px, 0, 0}); }
  int activeSprays() const {
    int n = 0;
    // Sums bools as 0 or 1. A spray that is itself active but hangs under an inactive parent is
    // not counted.
    for (auto* s : engine.findAllWithTag("snoweffect")) n += s->activeInHierarchy();
    return n;
  }
  int turnSounds() const { return int(std::count(sounds.begin(), sounds.end(), "skiturn")); }
  // Overwrites the bar directly, with no hit or drain involved, so values above the full 0.1 are
  // possible and some cases use them.
  void setEnergy(float e) { barObj->setLocalScale({e, 1, 1}); }
  int routines(const char* name) const { return ch->runningRoutines(name); }
  // Steps whole frames for `seconds` of game time.
  void run(float seconds) {
    // Rounds to the nearest frame count instead of truncating: 0.45 / 0.05 can come out a hair
    // under 9 in floating point, and a cast alone would then lose a frame.
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) engine.step(kDt);
  }
  // A zombie of the kind `check` names hanging on the skier, eating, as a
  // catch leaves it.
  SceneObject& holdWith(int check) {
    // Made a child of the skier because that link is what a release undoes: tests see a zombie let
    // go when its parent becomes null.
    SceneObject& z = engine.createObject("zombie", chObj);
    z.setActive(false);
    z.addComponent<ZombieKind>().kind = check;
    auto& anim = z.addComponent<Animator>();
    // Anything but the second kind gets the common zombie, so 0 and 1 lead to the same setup.
    if (check == ZombieKind::kSecondKind) {
      anim.setController(states({"jombie002ani002", "jombie002ani003"}));
      z.addComponent<JumpingZombie>();
    } else {
      anim.setController(states({"jombie001ani002", "jombie001ani003"}));
      z.addComponent<CommonZombie>();
    }
    z.setActive(true);
    // From here on the skier's side of a catch is written by hand: the flag, the slower speed (4
    // for the second kind, 2 otherwise), the effects, the zoom and the drain.
    ch->held = true;
    ch->speed = check == ZombieKind::kSecondKind ? 4 : 2;
    ch->EffectOn();
    ch->zoomCamera(Skier::kZoomIn);
    // The drain takes its first 0.001 inside this call, so a full bar reads 0.099 when holdWith()
    // returns, before any frame has run.
    ch->startRoutine("EnergyDown");
    return z;
  }
  // A swallowing snowball's ball object, touching the skier.
  SceneObject& swallow(Vec3 at = {0, 0, 0}) {
    SceneObject& ball = engine.createObject("snowball");
    ball.setTag("snowball");
    ball.setPosition(at);
    // The contact is delivered by a direct call and not left to the physics step, so its effects
    // can be checked as soon as this returns.
    ch->onTriggerEnter(ball.addComponent<BoxCollider>());
    return ball;
  }
  void meet(const char* tag) {
    // The tag serves as the object's name too. The object stays in the scene after the contact.
    SceneObject& o = engine.createObject(tag);
    o.setTag(tag);
    ch->onTriggerEnter(o.addComponent<BoxCollider>());
  }

  // Outlive the engine: its objects' teardown still reaches both.
  std::vector<std::string> sounds;
  // Members are destroyed in reverse order of declaration, so db and sounds must stay above
  // engine.
  ContentDB db;
  Engine engine;
  // Built from the engine, so it has to be declared after it; it is also torn down before it.
  TestRun testRun{engine};
  SceneObject* camObj = nullptr;
  Camera* camera = nullptr;
  Animator* camAnim = nullptr;
  SceneObject* barObj = nullptr;
  Animator* barAnim = nullptr;
  SceneObject* hand = nullptr;
  Text* count = nullptr;
  SceneObject* holdFx = nullptr;
  SceneObject* hitFx = nullptr;
  BoxCollider* collider = nullptr;
  Animator* chAnim = nullptr;
  SceneObject* chObj = nullptr;
  SceneObject* anchor = nullptr;
  TrailRenderer* trail = nullptr;
  Skier* ch = nullptr;
};

TEST_F(ChMoveTest, ActivationPlacesTheSkierAtItsStartRidingDownLeft) {
  // Cleared first so that the 1 read below can only have been written by the activation.
  trail->time = 0;
  activate();
  // Still exactly at the start although the descent's first step has run: on a plain activation
  // that step covers no distance. The activation that ends an earlier hold, tested further down,
  // does move in its first step.
  EXPECT_EQ(chObj->position(), Skier::kStartPoint);
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
  EXPECT_EQ(ch->headingLeft, 1);
  EXPECT_TRUE(ch->move) << "the descent's first step runs inside the activation";
  EXPECT_EQ(ch->speed, 8);
  EXPECT_EQ(liveRun().tapsToFree, 20);
  EXPECT_EQ(trail->time, 1);
  EXPECT_EQ(ch->trackLimit().x, kHalfWidth);
  EXPECT_EQ(ch->edgeMargin(), 0.5f) << "measured after the placement";

  engine.step(kDt);
  // 8 * 0.05 = 0.4 units along a 15 degree slope, so about 0.386 to the left and 0.104 down.
  const float d = 8 * kDt;
  const Vec3 start = Skier::kStartPoint;
  EXPECT_NEAR(x(), start.x - d * std::cos(15 * kDegToRad), 1e-5);
  EXPECT_NEAR(chObj->position().y, start.y - d * std::sin(15 * kDegToRad), 1e-5);
}

TEST_F(ChMoveTest, TapsAreIgnoredUntilTheSkierIsInsideTheTrack) {
  activate();
  // At 9.5, two units outside the right edge. One frame takes off about 0.386 and leaves the skier
  // near 9.11, still outside, so the missing turn can't be explained by its having come back in.
  putAt(rightEdge() + 2);  // riding in from the right of the track
  ch->tap();
  EXPECT_EQ(ch->headingLeft, 1);
  EXPECT_EQ(turnSounds(), 0);
  // The right edge isn't tested while riding towards the left one.
  engine.step(kDt);
  EXPECT_GT(x(), rightEdge());
  EXPECT_EQ(ch->headingLeft, 1);
}

TEST_F(ChMoveTest, LeftEdgeTurnsTheSkierExactlyOnTheEdgeWithSoundAndSpray) {
  activate();
  // At -7.49, so a frame of about 0.386 overshoots the edge at -7.5. The exact comparison below
  // shows that the skier is put back on the line before it turns.
  putAt(leftEdge() + 0.01f);
  chObj->setEuler({0, 0, 15});
  engine.step(kDt);
  EXPECT_EQ(x(), leftEdge());
  // A turn is a rotation of 180 degrees about y; the z tilt is kept, so the same 15 degrees then
  // slopes the other way.
  EXPECT_EQ(chObj->euler(), (Vec3{0, 180, 15}));
  EXPECT_EQ(ch->headingLeft, 0);
  EXPECT_EQ(turnSounds(), 1);
  ASSERT_EQ(activeSprays(), 1);
  SceneObject* spray = engine.findWithTag("snoweffect");
  EXPECT_EQ(spray->parent(), anchor);
  EXPECT_NEAR(spray->position().x, anchor->position().x, 1e-5);
  EXPECT_NEAR(spray->position().y, anchor->position().y, 1e-5);
  // Sprayed for the heading before the turn (down-left), then carried
  // round by the skier's flip since it hangs on the skis.
  const Mat3 flip = Mat3::fromEuler({0, 180, 15}) * Mat3::fromEuler({0, 0, 15}).inverse();
  // Only the direction the spray points in is compared, by turning the forward axis with both
  // rotations; a roll about that axis would go unnoticed.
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
  // A tilt of 12 differs from the 15 given at activation, so a turn that reset the tilt instead of
  // keeping it would fail here.
  chObj->setEuler({0, 180, 12});
  ch->headingLeft = 0;
  engine.step(kDt);
  EXPECT_EQ(x(), rightEdge());
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 12}));
  EXPECT_EQ(ch->lastTilt(), 12);
  EXPECT_EQ(ch->headingLeft, 1);
  EXPECT_EQ(turnSounds(), 1);
}

TEST_F(ChMoveTest, AfterALeftTurnTheRightEdgeIsTestedInTheSameFrame) {
  // A track narrower than the margin: once put on the left line the skier
  // is already past the right one, so the same frame turns it back.
  engine.findAny("setposinfo")->setPosition({0.25f, 0, 0});
  activate();
  // The half width is 0.25 and the margin 0.5, so the lines swap sides: the left one is at 0.5 -
  // 0.25 = 0.25 and the right one at 0.25 - 0.5 = -0.25. From -5 the skier is put on 0.25, which
  // is already beyond -0.25, and is turned again there. Hence two sounds, the old heading and a
  // final x of -0.25.
  const float limit = ch->trackLimit().x;
  putAt(-5);
  engine.step(kDt);
  EXPECT_EQ(turnSounds(), 2);
  EXPECT_EQ(ch->headingLeft, 1);
  EXPECT_EQ(x(), limit - ch->edgeMargin());
  EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
}

TEST_F(ChMoveTest, OutsideTheRunningStateAnEdgeHoldsTheSkierWithoutTurningIt) {
  for (int state : {RunState::BeginRun, RunState::Idle, RunState::StartCountdown}) {
    SCOPED_TRACE(state);
    // Switching off and on again replays the activation, so each state starts from the same
    // placement, heading and tilt.
    chObj->setActive(false);
    sounds.clear();
    activate(state);
    putAt(leftEdge() + 0.01f);
    chObj->setEuler({0, 0, 15});
    engine.step(kDt);
    // Taken after the first frame, which has already brought the skier to the edge. The second
    // frame then shows the hold by itself: x stays and y goes on falling.
    const float y0 = chObj->position().y;
    engine.step(kDt);
    EXPECT_EQ(x(), leftEdge());
    EXPECT_LT(chObj->position().y, y0) << "slides down along the edge";
    EXPECT_EQ(ch->headingLeft, 1);
    EXPECT_EQ(chObj->euler(), (Vec3{0, 0, 15}));
    EXPECT_EQ(turnSounds(), 0);
    EXPECT_EQ(activeSprays(), 0);
    ch->tap();
    EXPECT_EQ(ch->headingLeft, 1) << "a tap while the run is not Running is dropped";
  }
}

TEST_F(ChMoveTest, TapBoundsAreInclusive) {
  activate();
  ASSERT_EQ(ch->edgeMargin(), 0.5f);  // keeps edge arithmetic exact
  // Floats just above 8 lie about 9.5e-7 apart, but those just below 8 only half as far. The next
  // float beyond 7.5 would therefore round back to exactly 8 once the margin is added, and would
  // count as on the edge. Starting one float beyond 8 and taking off 0.5 gives a position that is
  // still past 8 after the margin is put back.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putAt(c.x);
    // Accepted taps flip the heading, so it differs from case to case; the check compares it with
    // the value just before the tap instead of a fixed one.
    const int before = ch->headingLeft;
    ch->tap();
    EXPECT_EQ(ch->headingLeft != before, c.turns);
  }
}

TEST_F(ChMoveTest, ATapWhileTrappedCountsDownInsteadOfTurning) {
  activate();
  putAt(0);
  // The flag alone is enough to redirect a tap; there is no ball in this test.
  liveRun().trapped = true;
  ch->tap();
  EXPECT_EQ(liveRun().tapsToFree, 19);
  EXPECT_EQ(ch->headingLeft, 1);
  EXPECT_EQ(turnSounds(), 0);
}

TEST_F(ChMoveTest, ActivationReleasesWhatAnEarlierAttemptLeftHoldingOrTrapping) {
  SceneObject& ball = engine.createObject("ball");
  ball.setPosition({-3, -40, 0});
  // Leaves the character as an interrupted attempt would: off, hanging on a ball far from the
  // start, with both the hold and the trap still set.
  chObj->setParent(&ball);
  ch->held = true;
  liveRun().trapped = true;
  activate(10);
  EXPECT_EQ(chObj->parent(), nullptr);
  EXPECT_FALSE(ch->held);
  EXPECT_FALSE(liveRun().trapped);
  // Letting go restored the riding speed before the descent's first step.
  const Vec3 start = Skier::kStartPoint;
  EXPECT_NEAR(x(), start.x - 8 * kDt * std::cos(15 * kDegToRad), 1e-4);
  EXPECT_NEAR(chObj->position().y, start.y - 8 * kDt * std::sin(15 * kDegToRad), 1e-4);
}

TEST_F(ChMoveTest, ZoomInSizeFollowsTheCameraSizeAtActivation) {
  struct Case {
    // The zoomed-in size is not a fixed distance from the camera's: 16.64 and 21 both lose 7, but
    // 16.65, a hair above the usual size, goes to 14.
    float camera, zoomIn;
  } cases[] = {{16.64f, 9.64f}, {21, 14}, {16.65f, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    chObj->setActive(false);
    camera->orthographicSize = c.camera;
    activate();
    EXPECT_EQ(ch->zoomInSize(), c.zoomIn);
    EXPECT_EQ(ch->zoomOutSize(), c.camera);
  }
}

// --- hits --------------------------------------------------------------------

struct HitCase {
  const char* what;
  const char* by;  // "tree" (TouchTree, as trees and rocks call it) or "snowballs" (a contact)
  // A tree takes 0.02, a fifth of the full 0.1, and a small snowball 0.03. A bar that holds no
  // more than the share is emptied and the skier goes down: 0.025 leaves 0.005 and rides on, while
  // 0.02 ends at 0.
  float before, after;
  bool down;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the struct's
// namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveHit : public ChMoveTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ChMoveHit, TakesItsShareOrEmptiesTheBar) {
  const HitCase& c = GetParam();
  activate();
  putAt(0);
  setEnergy(c.before);
  // Opened after the setup, so the captured events come from this hit alone.
  test::TraceCapture trace{engine.trace()};
  if (std::string(c.by) == "tree")
    ch->TouchTree();
  else
    meet(c.by);
  EXPECT_NEAR(ch->energy(), c.after, 1e-7);
  EXPECT_EQ(barObj->localScale(), (Vec3{ch->energy(), 1, 1}));
  EXPECT_EQ(camAnim->currentState(), "camshake");
  EXPECT_TRUE(hitFx->activeSelf());
  EXPECT_EQ(liveRun().state, c.down ? RunState::CharacterDown : RunState::Running);
  // Going down stops the descent routine as well as clearing the flag; a hit that is survived
  // leaves exactly one descent running, not a second beside the first.
  EXPECT_EQ(ch->move, !c.down);
  EXPECT_EQ(routines("MonsterMove"), c.down ? 0 : 1);
  EXPECT_EQ(chAnim->currentState(), c.down ? "chidle" : "choutsnow");
  // Trees and rocks trace their own hits; the small snowball's is traced here.
  const auto hits = trace.events("hit");
  if (std::string(c.by) == "tree") {
    EXPECT_TRUE(hits.empty());
  } else {
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["by"], "snowballs");
    EXPECT_NEAR(hits[0]["energy"].get<double>(), c.after, 1e-7);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hits, ChMoveHit,
    ::testing::Values(HitCase{"tree leaving a little", "tree", 0.025f, 0.005f, false},
                      HitCase{"tree at exactly a fifth", "tree", 0.02f, 0, true},
                      HitCase{"small snowball at full", "snowballs", 0.1f, 0.07f, false},
                      HitCase{"small snowball at its share", "snowballs", 0.03f, 0, true}),
    test::NameFromWhat{});

// --- hearts --------------------------------------------------------------------

struct HeartCase {
  const char* what;
  int kind;
  // A refill brings a low bar up to 0.1 but doesn't pull a higher one down, so 0.101 stays. The
  // other kinds leave the bar as it was.
  float before, after;
  bool held;
  const char* pose;  // the skier's animation state afterwards
};
void PrintTo(const HeartCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveHeart : public ChMoveTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(ChMoveHeart, TakesItsShareOfTheKindDrawn) {
  const HeartCase& c = GetParam();
  activate();
  putAt(0);
  SceneObject* zombie = c.held ? &holdWith(1) : nullptr;
  // Set after holdWith(), whose drain has already taken a step. No frame runs before the checks,
  // so the drain can't shift the expected value.
  setEnergy(c.before);
  test::TraceCapture trace{engine.trace()};
  SceneObject& heartObj = engine.createObject("heart");
  heartObj.setTag("heart");
  auto& heart = heartObj.addComponent<HeartProbe>();
  // Must be set before the contact, because Boom copies it into lastHeart during the contact and
  // the skier acts on that value.
  heart.item = c.kind;
  ch->onTriggerEnter(heartObj.addComponent<BoxCollider>());
  EXPECT_EQ(heart.booms, 1);
  EXPECT_NEAR(ch->energy(), c.after, 1e-7);
  EXPECT_EQ(chAnim->currentState(), c.pose);
  if (c.held) {
    // A size change always frees a held skier: the zombie lets go and the
    // view zooms back out.
    EXPECT_FALSE(ch->held);
    EXPECT_EQ(zombie->parent(), nullptr);
    EXPECT_EQ(routines("CzoomOut"), 1);
    const auto released = trace.events("release");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0]["how"], "size");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChMoveHeart,
    ::testing::Values(HeartCase{"refill of a low bar", 1, 0.04f, 0.1f, false, "chidle"},
                      HeartCase{"refill of a bar above full", 1, 0.101f, 0.101f, false, "chidle"},
                      HeartCase{"shock wave", 2, 0.05f, 0.05f, false, "chidle"},
                      HeartCase{"dropped snowball", 3, 0.05f, 0.05f, false, "chidle"},
                      HeartCase{"growing while held", 4, 0.05f, 0.05f, true, "chscaleup"},
                      HeartCase{"shrinking while held", 5, 0.05f, 0.05f, true, "chscaledown"},
                      HeartCase{"growing", 4, 0.05f, 0.05f, false, "chscaleup"}),
    test::NameFromWhat{});

// --- the energy drain --------------------------------------------------------------

struct DrainCase {
  const char* what;
  bool trapped;
  // The same empty bar ends differently: a held skier goes down, while a trapped one ends the run
  // at once.
  int ends;  // the run state the empty bar writes
};
void PrintTo(const DrainCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveDrain : public ChMoveTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(ChMoveDrain, AFullBarLastsAboutTenSecondsAndItsEndStopsTheSkier) {
  const DrainCase& c = GetParam();
  activate();
  putAt(0);
  if (c.trapped)
    swallow();
  else
    holdWith(1);
  EXPECT_EQ(barAnim->currentState(), "energybardown");
  EXPECT_NEAR(ch->energy(), 0.099f, 1e-7) << "the first step is taken at once";
  // A step takes 0.001, so 0.1 lasts about a hundred steps, roughly a tenth of a second apart.
  // Summed floats may land a hair above or below 0 at the hundredth, so the end is only expected
  // between 9.8 and 10.1 seconds, and the rest between -0.001 and 0.
  run(9.8f);
  EXPECT_EQ(liveRun().state, RunState::Running);
  EXPECT_GT(ch->energy(), 0);
  run(0.3f);
  EXPECT_EQ(liveRun().state, c.ends);
  EXPECT_LT(ch->energy(), 0);
  EXPECT_GT(ch->energy(), -0.001f) << "the step that crossed 0 is the last";
  EXPECT_EQ(barAnim->currentState(), "energybaridle");
  EXPECT_FALSE(holdFx->activeSelf());
  EXPECT_FALSE(ch->move);
  EXPECT_EQ(ch->runningRoutines(), 0);
  // Kept for an exact comparison a second later: a drain that was still running would have taken
  // about ten more steps by then.
  const float left = ch->energy();
  run(1);
  EXPECT_EQ(ch->energy(), left);
}

INSTANTIATE_TEST_SUITE_P(Ends, ChMoveDrain,
                         ::testing::Values(DrainCase{"held", false, RunState::CharacterDown},
                                           DrainCase{"trapped", true, RunState::GameOver}),
                         test::NameFromWhat{});

// --- the slow refill -------------------------------------------------------------

struct RefillCase {
  const char* what;
  float before, after;
  // Whether the routine is over after two seconds. From 0.05 it adds ten steps of 0.001 and ends
  // at 0.06; above full it adds nothing and keeps running.
  bool ends;
};
void PrintTo(const RefillCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveRefill : public ChMoveTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(ChMoveRefill, GivesATenthOfAFullBarInTenStepsThenEnds) {
  const RefillCase& c = GetParam();
  activate();
  putAt(0);
  setEnergy(c.before);
  ch->startRoutine("EnergyUp");
  // The ninth step has been taken by 1.7 seconds and the tenth comes before 2.0, so the two runs
  // close in on the moment the routine ends.
  run(1.7f);
  EXPECT_EQ(routines("EnergyUp"), 1) << "nine steps in";
  run(0.3f);
  EXPECT_NEAR(ch->energy(), c.after, 1e-6);
  EXPECT_EQ(routines("EnergyUp"), c.ends ? 0 : 1);
  run(2);
  EXPECT_NEAR(ch->energy(), c.after, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Starts, ChMoveRefill,
                         ::testing::Values(RefillCase{"low bar", 0.05f, 0.06f, true},
                                           RefillCase{"bar above full", 0.105f, 0.105f, false}),
                         test::NameFromWhat{});

// --- held by a zombie --------------------------------------------------------------

enum class Reversal { Tap, Edge, Tree };
struct ReleaseCase {
  const char* what;
  // Selects the zombie built by holdWith(). 0 gives the common zombie just as 1 does, so the tree
  // case also covers an unnumbered kind.
  int check;      // the holding zombie's kind
  Reversal last;  // what makes the twentieth reversal
  const char* letGo;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveRelease : public ChMoveTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ChMoveRelease, TwentyOfAnyKindFree) {
  const ReleaseCase& c = GetParam();
  activate();
  putAt(0);
  SceneObject& zombie = holdWith(c.check);
  // One label serves both countdowns, and its outline tells them apart: red while a zombie holds,
  // blue inside a snowball.
  EXPECT_EQ(count->outlineColor(), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(holdFx->activeSelf());
  test::TraceCapture trace{engine.trace()};
  // While held, a tap both turns the skier and counts. No frame runs in between, so the skier is
  // still at x = 0 afterwards, with 19 of the 20 used up.
  for (int i = 0; i < 19; ++i) ch->tap();
  EXPECT_TRUE(ch->held);
  EXPECT_EQ(liveRun().tapsToFree, 1);
  EXPECT_EQ(zombie.parent(), chObj);

  switch (c.last) {
    case Reversal::Tap:
      ch->tap();
      break;
    case Reversal::Edge:  // 19 turns: riding down-right, a step from the edge
      // An odd number of turns has left the skier heading right. Even at the held speed of 4 a
      // frame covers about 0.193 units, far more than the 0.01 left, so the edge makes the last
      // turn.
      putAt(rightEdge() - 0.01f);
      engine.step(kDt);
      break;
    case Reversal::Tree:
      // The hit comes first, so the bar has to survive it: 0.099 less 0.02 leaves 0.079, and the
      // reversal that follows still finds the skier held.
      ch->TouchTree();
      ch->reverse();
      break;
  }
  EXPECT_FALSE(ch->held);
  EXPECT_EQ(zombie.parent(), nullptr) << "the zombie was told to let go";
  EXPECT_EQ(zombie.getComponent<Animator>()->currentState(), c.letGo);
  EXPECT_EQ(liveRun().tapsToFree, 20);
  // Back from the 2 or 4 that holdWith() set, whichever zombie held.
  EXPECT_EQ(ch->speed, 8);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(holdFx->activeSelf());
  EXPECT_EQ(routines("EnergyDown"), 0);
  EXPECT_EQ(barAnim->currentState(), "energybaridle");
  EXPECT_EQ(routines("CzoomOut"), 1);
  EXPECT_EQ(routines("CzoomIn"), 0);
  const auto released = trace.events("release");
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0]["how"], "taps");
}

INSTANTIATE_TEST_SUITE_P(
    Reversals, ChMoveRelease,
    ::testing::Values(ReleaseCase{"tap, first kind", 1, Reversal::Tap, "jombie001ani003"},
                      ReleaseCase{"edge, second kind", 2, Reversal::Edge, "jombie002ani003"},
                      ReleaseCase{"tree bounce, first kind", 0, Reversal::Tree, "jombie001ani003"}),
    test::NameFromWhat{});

TEST_F(ChMoveTest, AResetLetsAHoldingZombieGoAndSaysSo) {
  activate();
  putAt(0);
  SceneObject& zombie = holdWith(2);
  // The "how" field of a release names its cause: "reset" here, "taps" for the twentieth reversal
  // and "size" for a growing or shrinking heart.
  test::TraceCapture trace{engine.trace()};
  ch->endHoldForRestart();
  EXPECT_FALSE(ch->held);
  EXPECT_EQ(zombie.parent(), nullptr);
  ch->endHoldForRestart();  // nothing holds on any more: no second release
  const auto released = trace.events("release");
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0]["how"], "reset");
}

// --- trapped in a snowball ------------------------------------------------------------

struct SwallowCase {
  const char* what;
  int check;
  const char* eating;
};
void PrintTo(const SwallowCase& c, std::ostream* os) {
  *os << c.what;
}

class ChMoveSwallow : public ChMoveTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(ChMoveSwallow, AHeldSkierIsSwallowedWithItsZombie) {
  const SwallowCase& c = GetParam();
  activate();
  putAt(0);
  SceneObject& zombie = holdWith(c.check);
  run(0.5f);
  // Read before the contact: the ball stops the hold's drain and starts its own, which takes 0.001
  // at once, so exactly one step must lie between the two readings.
  const float drained = ch->energy();
  test::TraceCapture trace{engine.trace()};
  SceneObject& ball = swallow({0, -0.5f, 0});

  EXPECT_TRUE(liveRun().trapped);
  EXPECT_FALSE(ch->held);
  EXPECT_EQ(chObj->parent(), &ball);
  EXPECT_EQ(zombie.parent(), &ball) << "the zombie rides in the ball too";
  EXPECT_EQ(zombie.getComponent<Animator>()->currentState(), c.eating);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(chAnim->enabled());
  EXPECT_EQ(trail->time, 0);
  EXPECT_EQ(count->outlineColor(), (Color{0, 0, 1, 1}));
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FALSE(holdFx->activeSelf());
  EXPECT_EQ(liveRun().tapsToFree, 20);
  EXPECT_FALSE(ch->move);
  EXPECT_EQ(routines("MonsterMove"), 0);
  EXPECT_EQ(routines("EnergyDown"), 1) << "the drain starts again, from where the hold left it";
  EXPECT_NEAR(ch->energy(), drained - 0.001f, 1e-6);
  EXPECT_EQ(trace.events("trapped").size(), 1u);
  EXPECT_TRUE(trace.events("release").empty()) << "the zombie never let go";

  // The hold's zoom doesn't outlast the hold.
  run(1.1f);
  EXPECT_EQ(camera->orthographicSize, 16.64f);
  // Nothing moves the ball in this test, so a skier that truly rides along has to stay exactly
  // where it is.
  const Vec3 p = chObj->position();
  run(0.5f);
  EXPECT_EQ(chObj->position(), p) << "it rides with the ball, not on its own";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChMoveSwallow,
                         ::testing::Values(SwallowCase{"first kind", 1, "jombie001ani002"},
                                           SwallowCase{"second kind", 2, "jombie002ani002"}),
                         test::NameFromWhat{});

TEST_F(ChMoveTest, WhileTrappedEveryContactIsIgnored) {
  activate();
  putAt(0);
  SceneObject& ball = swallow();
  // Set after swallow(), which starts a drain. No frame follows, so the exact comparison below
  // holds unless one of the contacts touches the bar.
  setEnergy(0.05f);
  SceneObject& heartObj = engine.createObject("heart");
  heartObj.setTag("heart");
  auto& heart = heartObj.addComponent<HeartProbe>();
  heart.item = 1;
  ch->onTriggerEnter(heartObj.addComponent<BoxCollider>());
  for (const char* tag : {"snowball", "snowballs", "ch", "tree"}) {
    SCOPED_TRACE(tag);
    meet(tag);
  }
  EXPECT_EQ(heart.booms, 0);
  EXPECT_EQ(ch->energy(), 0.05f);
  EXPECT_EQ(chObj->parent(), &ball);
  EXPECT_EQ(camAnim->currentState(), "camidle");
  EXPECT_EQ(liveRun().state, RunState::Running);
}

TEST_F(ChMoveTest, TwentyTapsBreakOutOfTheBallInTheOldHeadingAndTilt) {
  activate();
  putAt(0);
  // Heading and tilt both differ from what activation gives, so restoring the defaults on the way
  // out would show.
  chObj->setEuler({0, 180, 12});
  ch->headingLeft = 0;
  SceneObject& ball = swallow();
  // The ball rolls on with the skier inside, spinning.
  ball.setPosition({1, -3, 0});
  // Turns the skier with the ball, as its child. The 140 degrees must not survive the breakout,
  // whose rotation is checked exactly.
  ball.setEuler({0, 0, 140});
  test::TraceCapture trace{engine.trace()};
  for (int i = 0; i < 19; ++i) ch->tap();
  EXPECT_TRUE(liveRun().trapped);
  EXPECT_EQ(liveRun().tapsToFree, 1);
  EXPECT_EQ(turnSounds(), 0);
  // Read just before the last tap, because the breakout itself moves the skier by one frame: about
  // 0.391 across and 0.083 down at 12 degrees.
  const Vec3 inBall = chObj->position();

  ch->tap();
  EXPECT_FALSE(liveRun().trapped);
  EXPECT_EQ(chObj->parent(), nullptr);
  // Out where the ball had taken it, and the descent's first step already
  // taken, down-right at the old tilt.
  const float d = 8 * kDt;
  EXPECT_NEAR(x(), inBall.x + d * std::cos(12 * kDegToRad), 1e-5);
  EXPECT_NEAR(chObj->position().y, inBall.y - d * std::sin(12 * kDegToRad), 1e-5);
  EXPECT_EQ(chObj->euler(), (Vec3{0, 180, 12}));
  EXPECT_EQ(ch->headingLeft, 0);
  EXPECT_EQ(ch->speed, 8);
  EXPECT_EQ(trail->time, 1);
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(chAnim->enabled());
  EXPECT_EQ(chAnim->currentState(), "choutsnow");
  EXPECT_EQ(barAnim->currentState(), "energybaridle");
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(liveRun().tapsToFree, 20);
  EXPECT_EQ(routines("EnergyDown"), 0);
  EXPECT_EQ(routines("MonsterMove"), 1);
  EXPECT_TRUE(ch->move);
  EXPECT_EQ(trace.events("breakout").size(), 1u);
  const float x0 = x();
  engine.step(kDt);
  EXPECT_GT(x(), x0) << "rides on down-right";
}

// --- camera zoom ----------------------------------------------------------------

TEST_F(ChMoveTest, AGrabZoomsInOverMoveTimeAndAReleaseBackOut) {
  activate();
  ASSERT_EQ(ch->zoomInSize(), 9.64f);
  ch->zoomCamera(Skier::kZoomIn);
  // Progress is taken before the curve: the call already moves a frame's share.
  EXPECT_NEAR(camera->orthographicSize, 16.64f - 7 * kDt, 1e-4);
  // Nine frames on top of the one taken by the call make half of the one-second move: 16.64 - 3.5
  // = 13.14.
  run(0.45f);
  EXPECT_NEAR(camera->orthographicSize, 13.14f, 1e-3);
  run(0.5f);
  EXPECT_NEAR(camera->orthographicSize, 9.64f, 1e-4);
  // The extra frames let the routine finish; only then is the size exactly the target and not just
  // near it.
  run(0.1f);
  EXPECT_EQ(camera->orthographicSize, 9.64f);
  EXPECT_EQ(routines("CzoomIn"), 0);

  ch->zoomCamera(Skier::kZoomOut);
  EXPECT_NEAR(camera->orthographicSize, 9.64f + 7 * kDt, 1e-4);
  run(1.05f);
  EXPECT_EQ(camera->orthographicSize, 16.64f);
  EXPECT_EQ(routines("CzoomOut"), 0);
}

TEST_F(ChMoveTest, AReleaseHalfWayThroughTheZoomInJumpsInFirstThenEasesOut) {
  activate();
  ch->zoomCamera(Skier::kZoomIn);
  run(0.45f);
  ASSERT_NEAR(camera->orthographicSize, 13.14f, 1e-3);
  ch->zoomCamera(Skier::kZoomOut);
  // The view stands at 13.14, yet zooming out starts from the full zoom-in: 9.64 plus one frame's
  // 0.35 gives 9.99.
  EXPECT_NEAR(camera->orthographicSize, 9.64f + 7 * kDt, 1e-4);
  EXPECT_EQ(routines("CzoomIn"), 0);
  float last = camera->orthographicSize;
  for (int i = 0; i < 21; ++i) {
    engine.step(kDt);
    EXPECT_GE(camera->orthographicSize, last);
    last = camera->orthographicSize;
  }
  EXPECT_EQ(camera->orthographicSize, 16.64f);
}

// Reduced motion, as the settings panel stores it: hits knock without a
// shake, and a grab zooms in a third of the way and eases back out from
// wherever the view stands, without the jump in a normal release makes.
TEST_F(ChMoveTest, ReducedMotionKnocksWithoutAShake) {
  engine.settings().setInt("reducedmotion", 1);
  activate();
  putAt(0);
  ch->TouchTree();
  meet("snowballs");
  EXPECT_NE(camAnim->currentState(), "camshake");
  // 0.1 less 0.02 for the tree and 0.03 for the small snowball.
  EXPECT_NEAR(ch->energy(), 0.05f, 1e-6) << "the hits still count";
  EXPECT_TRUE(hitFx->activeSelf());
}

TEST_F(ChMoveTest, ReducedMotionZoomsGentlyAndNeverSnapsIn) {
  engine.settings().setInt("reducedmotion", 1);
  activate();
  // The full zoom takes off 7; 0.35 of that is 2.45, so the gentle one stops at 14.19.
  const float gentle = 16.64f + (9.64f - 16.64f) * 0.35f;
  ch->zoomCamera(Skier::kZoomIn);
  run(1.05f);
  EXPECT_NEAR(camera->orthographicSize, gentle, 1e-4);
  ch->zoomCamera(Skier::kZoomOut);
  run(1.05f);
  EXPECT_EQ(camera->orthographicSize, 16.64f);

  // Released half-way in: the view only ever widens from there.
  ch->zoomCamera(Skier::kZoomIn);
  run(0.45f);
  float last = camera->orthographicSize;
  ASSERT_LT(last, 16.64f);
  ch->zoomCamera(Skier::kZoomOut);
  for (int i = 0; i < 63; ++i) {
    // Checked before the frame is stepped, so the first pass tests the zoom-out call itself, which
    // is where a normal release would jump to the narrow view.
    EXPECT_GE(camera->orthographicSize, last) << "frame " << i;
    last = camera->orthographicSize;
    engine.step(kDt);
  }
  EXPECT_EQ(camera->orthographicSize, 16.64f);
}

TEST_F(ChMoveTest, CamZoomWithAnyOtherValueDoesNothing) {
  activate();
  // A zoom is already under way, so the loop shows that other values neither start a zoom nor stop
  // the running one.
  ch->zoomCamera(Skier::kZoomIn);
  for (int cz : {0, 3, -1}) {
    SCOPED_TRACE(cz);
    ch->zoomCamera(cz);
    EXPECT_EQ(routines("CzoomIn"), 1);
    EXPECT_EQ(routines("CzoomOut"), 0);
  }
}

}  // namespace
}  // namespace fl::game
