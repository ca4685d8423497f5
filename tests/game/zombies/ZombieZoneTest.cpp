// The zones of both zombie kinds, each by the tags it answers, on zombies
// built the way their templates are: notice and body zones under the root, the
// catch zone a level further down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/CommonZombieBodyZone.h"
#include "game/zombies/CommonZombieCatchZone.h"
#include "game/zombies/CommonZombieNoticeZone.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/JumpingZombieCatchZone.h"
#include "game/zombies/JumpingZombieNoticeZone.h"
#include "game/zombies/ZombieKind.h"
#include "tests/game/TestRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

constexpr float kDt = 0.05f;

struct ClipLog : AudioBackend {
  std::vector<std::string>* plays;
  explicit ClipLog(std::vector<std::string>* p) : plays(p) {}
  void playOneShot(const void*, const std::string& clip, float) override { plays->push_back(clip); }
  void stopSource(const void*) override {}
};

// Builds a controller with one state per name, the first being the default. The clips have no
// length and no tracks, since the tests only compare state names. The list must not be empty,
// because its first element is read unconditionally.
std::shared_ptr<const AnimatorController> states(std::initializer_list<const char*> names) {
  nlohmann::json j;
  j["default"] = *names.begin();
  for (const char* n : names)
    j["states"][n] = {{"clip", {{"length", 0}, {"tracks", nlohmann::json::array()}}}};
  return parseAnimatorController(j, "test.json");
}

// A zombie of either kind with its zones, and the skier they meet.
class ZoneTest : public ::testing::Test {
 protected:
  // Plain pointers into objects the engine made, so a copy of this struct is cheap and owns
  // nothing. body and trail stay null for the second kind; tests that take either kind check trail
  // before using it.
  struct Zombie {
    SceneObject* root = nullptr;
    ZombieRunner* runner = nullptr;
    SceneObject *notice = nullptr, *catchZone = nullptr, *body = nullptr, *trail = nullptr;
    Animator* anim = nullptr;
  };

  void SetUp() override {
    registerEngineTypes();
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.audio().setBackend(std::make_unique<ClipLog>(&sounds));
    ObjectDesc fx;
    fx.name = "fx";
    fx.tag = "fx";
    // The burst test reads this particle system's startColor, and the tag lets activeFx() find the
    // pooled copies.
    fx.components.push_back({"ParticleSystem", nlohmann::json::object()});
    db.templates["fx"] = fx;
    engine.setContent(&db);
    SceneObject& poolObj = engine.createObject("pool");
    // Components here are filled in while their object is inactive, so they already have their
    // settings when activation starts them.
    poolObj.setActive(false);
    poolObj.addComponent<ObjectPooler>().itemsToPool = {
        {TemplateRef{&db.templates["fx"], "fx"}, 2, false}};
    poolObj.setActive(true);
    SceneObject& se = engine.createObject("se");
    se.setActive(false);
    se.addComponent<AudioSource>();
    se.addComponent<SoundEffects>().zombieBurst = {"boom"};
    se.setActive(true);

    camObj = &engine.createObject("camera");
    camObj->addComponent<Camera>().orthographicSize = 16.64f;
    engine.createObject("setposinfo").setPosition({8, 0, 0});
    skier = &engine.createObject("ch");
    // Kept inactive until the camera, edge marker, bar and hand are connected and the run is in
    // Running, so the skier starts with everything in place.
    skier->setActive(false);
    skier->setTag("ch");
    skierCollider = &skier->addComponent<BoxCollider>();
    ch = &skier->addComponent<Skier>();
    ch->gameCamera = camObj;
    ch->trackEdgeMarker = engine.findAny("setposinfo");
    ch->bar = &engine.createObject("bar");
    ch->bar->setLocalScale({0.1f, 1, 1});
    ch->tapHand = &engine.createObject("hand");
    ch->tapHand->setActive(false);
    liveRun().state = RunState::Running;
    skier->setActive(true);
    engine.step(kDt);
    // The pose is set after the first step, so whatever that frame did to the skier doesn't
    // matter. The tilt of 15 degrees differs from the zombie's own rotation, which gives the catch
    // test's comparison of the two something to prove.
    skier->setPosition({0, 0, 0});
    skier->setEuler({0, 0, 15});
  }

  // Z, Notice and Catch have to be of the same kind. check becomes the ZombieKind value, and for
  // the first kind it also tells a spawned zombie from a placed one. The idle name goes first in
  // the controller, which makes it the starting state.
  template <class Z, class Notice, class Catch>
  Zombie make(int check, const char* idle, const char* eating) {
    Zombie z;
    z.root = &engine.createObject("zombie");
    z.root->setActive(false);
    z.root->setTag(check == ZombieKind::kSecondKind ? "zombie002" : "box");
    z.root->setPosition({1, 0, 0});
    z.root->addComponent<ZombieKind>().kind = check;
    z.anim = &z.root->addComponent<Animator>();
    z.anim->setController(states({idle, "jombie001ani001", "jombie002ani001", eating}));
    auto& runner = z.root->addComponent<Z>();
    z.runner = &runner;
    z.notice = &engine.createObject("notice", z.root);
    z.notice->addComponent<BoxCollider>();
    z.notice->addComponent<Notice>();
    SceneObject& reach = engine.createObject("reach", z.root);
    z.catchZone = &engine.createObject("catch", &reach);
    z.catchZone->addComponent<BoxCollider>();
    z.catchZone->addComponent<Catch>();
    runner.noticeZone = z.notice;
    runner.catchZone = z.catchZone;
    runner.point = &engine.createObject("point", z.root);
    runner.marginMarker = &engine.createObject("posinfo", z.root);
    runner.speed = 5;
    // Resolved at compile time: each branch uses fields of its own kind's runner, and the branch
    // not taken isn't compiled for the other type.
    if constexpr (std::is_same_v<Z, CommonZombie>) {
      z.body = &engine.createObject("body", z.root);
      z.body->setTag("zombietouch03");
      z.body->addComponent<BoxCollider>();
      z.body->addComponent<CommonZombieBodyZone>();
      runner.bodyZone = z.body;
      z.trail = &engine.createObject("trail", z.root);
      z.trail->addComponent<TrailRenderer>();
      runner.trail = z.trail;
    } else {
      runner.jumpSpeed = 3;
    }
    z.root->setActive(true);
    // Heading and catch zone are set after activation, because activation reads the first kind's
    // heading from its rotation and switches its catch zone off. Set any earlier, they would be
    // overwritten.
    runner.headingLeft = 1;
    z.catchZone->setActive(true);  // as the lunge switches it on
    return z;
  }
  Zombie first(int check = ZombieKind::kSpawned) {
    return make<CommonZombie, CommonZombieNoticeZone, CommonZombieCatchZone>(check, "jombie001idle",
                                                                             "jombie001ani002");
  }
  Zombie second() {
    return make<JumpingZombie, JumpingZombieNoticeZone, JumpingZombieCatchZone>(
        ZombieKind::kSecondKind, "jombie002idle", "jombie002ani002");
  }
  // Something of that tag starting to overlap `zone`.
  Collider& thing(const char* tag) {
    // Far from any zone or on top of one makes no difference, since touch() passes the collider on
    // by hand. What a zone sees here is a collider on an object with the given tag.
    SceneObject& o = engine.createObject(tag);
    o.setTag(tag);
    return o.addComponent<BoxCollider>();
  }
  // Stands in for the physics step: it calls onTriggerEnter on the zone's Behaviours directly, so
  // a test decides exactly which contact happens and when. Components that aren't Behaviours, such
  // as plain data, are passed over.
  static void touch(SceneObject& zone, Collider& other) {
    for (const auto& c : zone.components())
      if (dynamic_cast<Behaviour*>(c.get())) c->onTriggerEnter(other);
  }
  int activeFx() const {
    int n = 0;
    // The pool's waiting copies carry the tag too, but an inactive one adds 0, so the sum is the
    // number of effects in play.
    for (auto* o : engine.findAllWithTag("fx")) n += o->activeInHierarchy();
    return n;
  }

  // Members are destroyed in reverse order. The engine therefore goes before sounds and db, which
  // its audio backend and pool point into, and testRun, which was given the engine, goes before
  // both.
  std::vector<std::string> sounds;
  ContentDB db;
  Engine engine;
  TestRun testRun{engine};
  SceneObject* camObj = nullptr;
  SceneObject* skier = nullptr;
  BoxCollider* skierCollider = nullptr;
  Skier* ch = nullptr;
};

// --- notice zones ------------------------------------------------------------------

enum class Notice { Lunge, Removed, Nothing };
struct NoticeCase {
  // Serves twice: it names the test through NameFromWhat and is what PrintTo shows on a failure,
  // so it should differ between the cases of a suite.
  const char* what;
  int check;        // 0, 1: the first kind; 2: the second
  const char* tag;  // of what the zone meets
  // Added to the zombie's height to place the skier: 0 is level, -2 is below and 0.01 is barely
  // above. It only has a bearing on cases whose tag is "ch".
  float skierAbove;
  Notice result;
};
// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.what;
}

// ZoneTest is already a ::testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class NoticeZone : public ZoneTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeZone, AnswersItsOwnTagsOnly) {
  const NoticeCase& c = GetParam();
  Zombie z = c.check == ZombieKind::kSecondKind ? second() : first(c.check);
  // Taken before the contact, because both a removal and no answer must leave the animation where
  // it was.
  const std::string idle = z.anim->currentState();
  if (z.trail) z.trail->setActive(true);
  skier->setPosition({0, z.root->position().y + c.skierAbove, 0});
  // The real skier is used for "ch", since its position counts for a spawned zombie. In the 0.01
  // case the skier ends up at 0.01 against the zombie's 0, and the expected answer is Nothing.
  Collider& other = std::string(c.tag) == "ch" ? *skierCollider : thing(c.tag);
  touch(*z.notice, other);
  const std::string lunge =
      c.check == ZombieKind::kSecondKind ? "jombie002ani001" : "jombie001ani001";
  EXPECT_EQ(z.anim->currentState(), c.result == Notice::Lunge ? lunge : idle);
  EXPECT_EQ(z.root->activeSelf(), c.result != Notice::Removed);
  if (c.result == Notice::Removed) {
    EXPECT_EQ(z.runner->runningRoutines(), 0);
    // Only the silent removal at "land" takes the trail down with it.
    if (z.trail) {
      EXPECT_EQ(z.trail->activeSelf(), c.check == ZombieKind::kPlaced);
    }
  }
}

// The two forms of the first kind mirror each other: "land" removes a spawned zombie and leaves a
// placed one, while "endlineset" and "topland" do the reverse. The second kind follows the placed
// one there. Only the spawned form cares whether the skier is above it.
INSTANTIATE_TEST_SUITE_P(
    Tags, NoticeZone,
    ::testing::Values(
        NoticeCase{"spawned sees a skier level with it", 1, "ch", 0, Notice::Lunge},
        NoticeCase{"spawned sees a skier below it", 1, "ch", -2, Notice::Lunge},
        NoticeCase{"spawned ignores a skier above it", 1, "ch", 0.01f, Notice::Nothing},
        NoticeCase{"placed sees a skier above it", 0, "ch", 3, Notice::Lunge},
        NoticeCase{"spawned goes at land", 1, "land", 0, Notice::Removed},
        NoticeCase{"spawned stays at endlineset", 1, "endlineset", 0, Notice::Nothing},
        NoticeCase{"spawned stays at topland", 1, "topland", 0, Notice::Nothing},
        NoticeCase{"placed stays at land", 0, "land", 0, Notice::Nothing},
        NoticeCase{"placed goes at endlineset", 0, "endlineset", 0, Notice::Removed},
        NoticeCase{"placed goes at topland", 0, "topland", 0, Notice::Removed},
        NoticeCase{"first kind misses a grown skier", 1, "chbig", 0, Notice::Nothing},
        NoticeCase{"first kind misses a shrunk skier", 0, "chsmall", 0, Notice::Nothing},
        NoticeCase{"second kind sees a skier anywhere", 2, "ch", 5, Notice::Lunge},
        NoticeCase{"second kind goes at endlineset", 2, "endlineset", 0, Notice::Removed},
        NoticeCase{"second kind goes at topland", 2, "topland", 0, Notice::Removed},
        NoticeCase{"second kind stays at land", 2, "land", 0, Notice::Nothing},
        NoticeCase{"second kind misses a shrunk skier", 2, "chsmall", 0, Notice::Nothing},
        NoticeCase{"second kind misses a grown skier", 2, "chbig", 0, Notice::Nothing},
        NoticeCase{"second kind ignores a snowball", 2, "snowball", 0, Notice::Nothing},
        NoticeCase{"second kind ignores the shock wave", 2, "shockwave", 0, Notice::Nothing},
        NoticeCase{"second kind ignores the end line", 2, "gameover", 0, Notice::Nothing}),
    test::NameFromWhat{});

// --- catch zones ---------------------------------------------------------------------

struct CatchCase {
  const char* what;
  int check;
  const char* skierTag;
  // sameHeading gives the skier the zombie's own headingLeft, or the opposite one when false.
  // alreadyHeld sets the skier's held flag before the contact.
  bool sameHeading, alreadyHeld;
  bool caught;
};
void PrintTo(const CatchCase& c, std::ostream* os) {
  *os << c.what;
}

class CatchZone : public ZoneTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchZone, GrabsAFreeSkierHeadingItsWay) {
  const CatchCase& c = GetParam();
  Zombie z = c.check == ZombieKind::kSecondKind ? second() : first(c.check);
  // This name hides the fixture's second() for the rest of the test, so the zombie has to be made
  // above it.
  const bool second = c.check == ZombieKind::kSecondKind;
  // The lunge: the catch gives back the speed before it.
  engine.callOperation(*z.root, "SpeedUp");
  // Guards the later check that the speed is back at 5: without a real boost that check would pass
  // on its own. The second kind, for example, adds its jumpSpeed of 3 and runs at 8.
  ASSERT_NE(z.runner->speed, 5);
  skier->setTag(c.skierTag);
  // Headings are 0 or 1, so subtracting from 1 turns the zombie's 1 into 0 for a skier going the
  // other way.
  ch->headingLeft = c.sameHeading ? z.runner->headingLeft : 1 - z.runner->headingLeft;
  ch->held = c.alreadyHeld;
  // Starts after the boost, so the events counted below come from the contact alone.
  test::TraceCapture trace{engine.trace()};
  touch(*z.catchZone, *skierCollider);

  EXPECT_EQ(z.catchZone->activeSelf(), !c.caught) << "a catch switches its zone off";
  EXPECT_EQ(trace.events("grab").size(), c.caught ? 1u : 0u);
  // A refused catch must leave no trace: no new parent, the held flag as it was set, and the
  // skier's normal speed of 8. The checks further down only make sense after a catch.
  if (!c.caught) {
    EXPECT_EQ(z.root->parent(), nullptr);
    EXPECT_EQ(ch->held, c.alreadyHeld);
    EXPECT_EQ(ch->speed, 8);
    return;
  }
  EXPECT_EQ(trace.events("grab")[0]["kind"], second ? 2 : 1);
  EXPECT_EQ(z.root->parent(), skier);
  // The zombie stood at x = 1 and the skier at 0, so a local position of zero shows that it was
  // moved onto the skier and didn't keep its place in the world.
  EXPECT_EQ(z.root->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(z.root->euler(), skier->euler());
  EXPECT_EQ(z.anim->currentState(), second ? "jombie002ani002" : "jombie001ani002");
  EXPECT_FLOAT_EQ(z.runner->speed, 5);
  EXPECT_EQ(z.runner->runningRoutines(), 0);
  EXPECT_TRUE(ch->held);
  // From the normal 8, the first kind slows the skier to 2 and the second kind to 4.
  EXPECT_EQ(ch->speed, second ? 4 : 2);
  EXPECT_TRUE(ch->tapHand->activeSelf());
  EXPECT_EQ(ch->runningRoutines("CzoomIn"), 1);
  EXPECT_EQ(ch->runningRoutines("EnergyDown"), 1);

  // It rides on the skier from now on.
  const Vec3 before = skier->position();
  engine.step(kDt);
  EXPECT_NE(skier->position(), before);
  // Equal without any tolerance, because a child with a zero local position takes its parent's
  // position as it is.
  EXPECT_EQ(z.root->position(), skier->position());
}

// Only the tag "ch" can be grabbed. The grown and shrunk cases have a matching heading and a free
// skier, so the tag is the one thing left to refuse them.
INSTANTIATE_TEST_SUITE_P(
    Tags, CatchZone,
    ::testing::Values(CatchCase{"first kind grabs", 1, "ch", true, false, true},
                      CatchCase{"second kind grabs", 2, "ch", true, false, true},
                      CatchCase{"placed zombie grabs as well", 0, "ch", true, false, true},
                      CatchCase{"skier heading away passes", 1, "ch", false, false, false},
                      CatchCase{"second kind lets one heading away go", 2, "ch", false, false,
                                false},
                      CatchCase{"held skier is not grabbed again", 2, "ch", true, true, false},
                      CatchCase{"grown skier is not grabbed", 1, "chbig", true, false, false},
                      CatchCase{"shrunk skier is not grabbed", 2, "chsmall", true, false, false}),
    test::NameFromWhat{});

// --- the body zone -------------------------------------------------------------------

enum class Body { Carried, Burst, Nothing };
struct BodyCase {
  const char* what;
  const char* tag;
  bool eating;  // the zombie holds the skier
  Body result;
};
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.what;
}

class BodyZone : public ZoneTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyZone, AnswersItsTags) {
  const BodyCase& c = GetParam();
  Zombie z = first();
  z.trail->setActive(true);
  if (c.eating) {
    // The hold is made through the catch zone and not by setting the flag, so the zombie is really
    // a child of the skier and a burst has something to undo.
    ch->headingLeft = z.runner->headingLeft;
    touch(*z.catchZone, *skierCollider);
    ASSERT_TRUE(ch->held);
  }
  test::TraceCapture trace{engine.trace()};
  // Even for "ch" this is a plain object and not the fixture's skier; the body zone is expected to
  // go by the tag.
  Collider& other = thing(c.tag);
  touch(*z.body, other);

  const auto bursts = trace.events("zombie_burst");
  switch (c.result) {
    case Body::Carried:
      // Hanging from the ball's object, the zombie moves along with it while its own animation,
      // routines, zones and trail are off.
      EXPECT_EQ(z.root->parent(), &other.object());
      EXPECT_TRUE(z.root->activeSelf()) << "frozen in the ball, not removed";
      EXPECT_FALSE(z.anim->enabled());
      EXPECT_EQ(z.runner->runningRoutines(), 0);
      EXPECT_FALSE(z.notice->activeSelf());
      EXPECT_FALSE(z.body->activeSelf());
      EXPECT_FALSE(z.trail->activeSelf());
      EXPECT_TRUE(bursts.empty());
      break;
    case Body::Burst:
      EXPECT_FALSE(z.root->activeSelf());
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "boom"), 1);
      // Stops the test here if no effect came out, since the next line uses the result of the
      // search without checking it.
      ASSERT_EQ(activeFx(), 1);
      EXPECT_EQ(engine.findWithTag("fx")->getComponent<ParticleSystem>()->startColor,
                (Color{0, 1, 0, 1}));
      ASSERT_EQ(bursts.size(), 1u);
      EXPECT_EQ(bursts[0]["by"], c.tag);
      break;
    case Body::Nothing:
      EXPECT_TRUE(z.root->activeSelf());
      EXPECT_TRUE(z.anim->enabled());
      EXPECT_TRUE(z.body->activeSelf());
      EXPECT_TRUE(bursts.empty());
      // The log runs from the fixture's set-up, so for an eating zombie this covers the catch
      // before the contact as well.
      EXPECT_TRUE(sounds.empty());
      break;
  }
  if (c.eating && c.result == Body::Burst) {
    // It let go of the skier before it burst.
    EXPECT_FALSE(ch->held);
    // Being let go restores the normal speed, up from the 2 that the first kind's grip had set.
    EXPECT_EQ(ch->speed, 8);
    const auto released = trace.events("release");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0]["how"], "burst");
  }
  if (c.eating && c.result == Body::Nothing) {
    EXPECT_TRUE(ch->held);
    EXPECT_EQ(z.root->parent(), skier);
  }
}

// The snowball appears twice because the hold changes its answer: a running zombie is carried off,
// an eating one stays on the skier. The shock wave bursts both.
INSTANTIATE_TEST_SUITE_P(
    Tags, BodyZone,
    ::testing::Values(BodyCase{"snowball carries a running zombie", "snowball", false,
                               Body::Carried},
                      BodyCase{"snowball leaves an eating zombie", "snowball", true, Body::Nothing},
                      BodyCase{"small snowball passes", "snowballs", false, Body::Nothing},
                      BodyCase{"shock wave", "shockwave", false, Body::Burst},
                      BodyCase{"shock wave on an eating zombie", "shockwave", true, Body::Burst},
                      BodyCase{"grown skier", "chbig", false, Body::Burst},
                      BodyCase{"end line", "gameover", false, Body::Burst},
                      BodyCase{"skier at its normal size", "ch", false, Body::Nothing},
                      BodyCase{"shrunk skier", "chsmall", false, Body::Nothing},
                      BodyCase{"removal line", "land", false, Body::Nothing}),
    test::NameFromWhat{});

// The second kind has no body zone: its burst comes from its own animations
// and nothing freezes it but a direct call; both work as the first kind's.
TEST_F(ZoneTest, TheSecondKindBurstsFreeingTheSkierAndFreezesWithItsZonesOff) {
  Zombie z = second();
  ch->headingLeft = z.runner->headingLeft;
  touch(*z.catchZone, *skierCollider);
  ASSERT_TRUE(ch->held);
  // Opened after the catch, so the release found below can only come from the burst.
  test::TraceCapture trace{engine.trace()};
  engine.callOperation(*z.root, "DestroySelf");
  EXPECT_FALSE(z.root->activeSelf());
  EXPECT_FALSE(ch->held);
  EXPECT_EQ(z.root->parent(), nullptr) << "let go before it burst";
  EXPECT_EQ(activeFx(), 1);
  const auto released = trace.events("release");
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0]["how"], "burst");

  // A second zombie, because the first one was switched off by its burst. This one holds nobody,
  // which keeps the freeze apart from any release.
  Zombie frozen = second();
  engine.callOperation(*frozen.root, "AllStop");
  EXPECT_TRUE(frozen.root->activeSelf());
  EXPECT_FALSE(frozen.anim->enabled());
  EXPECT_FALSE(frozen.notice->activeSelf());
  // make() had switched this zone on, so finding it off is the work of AllStop.
  EXPECT_FALSE(frozen.catchZone->activeSelf());
  EXPECT_EQ(frozen.runner->runningRoutines(), 0);
}

}  // namespace
}  // namespace fl::game
