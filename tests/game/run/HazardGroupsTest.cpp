// The hazard groups the run controller freezes and sets going again: zombies
// of both kinds, the balls of the slide stages, and spawned zombies left
// attached to something.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/course/SnowStage.h"
#include "game/run/HazardGroups.h"
#include "game/run/RunRig.h"
#include "game/shared/SlideControl.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieKind.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

using test::RunRig;

// Both kinds' running, grabbing and letting-go states.
std::shared_ptr<const AnimatorController> zombieAnims() {
  // The function-local static is parsed on the first call, and later calls hand out the same
  // controller. The two grab states end in "hold", so a zombie put into one stays there however
  // many frames a test runs, while the letting-go states lead on to "run" after their half-second
  // clip.
  static auto c = parseAnimatorController(nlohmann::json::parse(R"({
    "default": "run",
    "states": {
      "run": { "end": "loop", "clip": { "length": 0.5 } },
      "jombie001idle": { "end": "loop", "clip": { "length": 0.5 } },
      "jombie001ani002": { "end": "hold", "clip": { "length": 0.5 } },
      "jombie001ani003": { "next": "run", "clip": { "length": 0.5 } },
      "jombie002ani002": { "end": "hold", "clip": { "length": 0.5 } },
      "jombie002ani003": { "next": "run", "clip": { "length": 0.5 } }
    }
  })"),
                                          "zombies.json");
  return c;
}

// Plain pointers into the rig's engine, which owns the objects, so a handle must not outlive its
// RunRig. The behaviour is kept as its base type so that both kinds fit one table; the tests ask
// it only for its running routines.
struct Zombie {
  SceneObject* o;
  Animator* anim;
  Behaviour* run;
};

template <class Z, class Rig>
Zombie makeZombie(Rig& r, const char* tag, int check, SceneObject* parent = nullptr) {
  SceneObject& o = r.engine.createObject(tag, parent);
  o.setActive(false);
  o.setTag(tag);
  o.setEuler({0, 0, 20});
  auto& z = o.addComponent<Z>();
  z.speed = 3;
  o.addComponent<ZombieKind>().kind = check;
  auto& a = o.addComponent<Animator>();
  a.setController(zombieAnims());
  o.setActive(true);
  return {&o, &a, &z};
}

// Something that rolls in its own routine, like a ball of the slide.
class Roller : public Behaviour {
 public:
  // Waking does not start the routine. A test calls this itself, once the tags and the parent
  // links are set.
  void roll() { startRoutine(rolling(), "Roll"); }

 private:
  Routine rolling() {
    // The loop has no end of its own, so the routine count stays at 1 until something outside
    // stops it. That makes the count a direct sign of whether a ball was frozen.
    for (;;) {
      object().translate({-0.1f, 0, 0});
      co_await nextFrame();
    }
  }
};

// The groups on their own: a world, a run context and the objects a test
// makes. No controller, no character, no panels.
struct HazardRig {
  Engine engine;
  TestRun run{engine};
  SlideControl slides;
  HazardGroups hazards{engine, run.values, slides};
  HazardRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    run.values.spawnAnchor = {8, 0, 0};
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(1.0f / 60.0f);
  }
};

// The controller that calls them at a continue and a retry.
struct ControllerRig : RunRig {
  ControllerRig() {
    liveRun().spawnAnchor = {8, 0, 0};
    start();
  }
};

TEST(HazardGroups, StopFreezesZombiesOfBothKindsInTheirPose) {
  HazardRig r;
  const Zombie zombies[] = {makeZombie<CommonZombie>(r, "box", 1),
                            makeZombie<JumpingZombie>(r, "zombie002", 2)};
  r.step(5);
  std::vector<Vec3> at;
  for (const Zombie& z : zombies) {
    ASSERT_EQ(z.run->runningRoutines("MonsterMove"), 1);
    at.push_back(z.o->position());
  }
  r.hazards.stopZombies();
  r.step(30);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(zombies[i].o->tag());
    EXPECT_EQ(zombies[i].run->runningRoutines("MonsterMove"), 0);
    EXPECT_FALSE(zombies[i].anim->enabled()) << "the pose is frozen";
    EXPECT_EQ(zombies[i].o->position(), at[i]);
    EXPECT_TRUE(zombies[i].o->activeSelf());
  }
}

TEST(HazardGroups, StartRemovesZombiesStillGrabbingAndSetsTheOthersGoing) {
  struct Case {
    const char* tag;
    const char* lastState;
    bool stays;
  };
  const Case cases[] = {
      {"box", "jombie001idle", true},          {"box", "jombie001ani003", true},
      {"box", "jombie001ani002", false},       {"zombie002", "run", true},
      {"zombie002", "jombie002ani002", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " in " + c.lastState);
    HazardRig r;
    const Zombie z = std::string(c.tag) == "box" ? makeZombie<CommonZombie>(r, c.tag, 1)
                                                 : makeZombie<JumpingZombie>(r, c.tag, 2);
    r.step(2);
    z.anim->play(c.lastState);
    r.hazards.stopZombies();
    r.step(3);
    const Vec3 at = z.o->position();
    r.hazards.startZombies();
    EXPECT_EQ(z.o->activeSelf(), c.stays);
    if (!c.stays) continue;
    EXPECT_EQ(z.run->runningRoutines("MonsterMove"), 1);
    EXPECT_TRUE(z.anim->enabled()) << "it animates again";
    EXPECT_EQ(z.anim->currentState(), "run") << "from its default state";
    r.step(3);
    EXPECT_NE(z.o->position(), at);
  }
}

TEST(HazardGroups, OutJombiesRemovesOnlySpawnedZombiesAttachedToSomething) {
  struct Case {
    const char* what;
    const char* tag;
    int check;
    bool attached;
    bool removed;
  };
  const Case cases[] = {
      {"spawned, attached", "box", 1, true, true},
      {"spawned, free", "box", 1, false, false},
      {"placed, attached", "box", 0, true, false},
      {"second kind, attached", "zombie002", 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HazardRig r;
    SceneObject& ball = r.engine.createObject("ball");
    ball.setPosition({3, -4, 0});
    const Zombie z = std::string(c.tag) == "box"
                         ? makeZombie<CommonZombie>(r, c.tag, c.check, c.attached ? &ball : nullptr)
                         : makeZombie<JumpingZombie>(r, c.tag, c.check, &ball);
    r.hazards.stopZombies();
    const Vec3 at = z.o->position();
    r.hazards.releaseSpawnedZombies();
    EXPECT_EQ(!z.o->activeSelf(), c.removed);
    if (c.removed) {
      EXPECT_EQ(z.o->parent(), nullptr);
      EXPECT_EQ(z.o->position(), at) << "it keeps its place in the world";
    } else {
      EXPECT_EQ(z.o->parent() != nullptr, c.attached);
    }
  }
}

// Only the slide stages have balls to clear and freeze, and a slide to stop
// and re-arm: the small balls on the ninth stage of an odd cycle, the big
// snowball on the seventh of an even one. The big one's tag is on its
// collider; it rolls on its parent.
TEST(HazardGroups, SlideStagesClearAndFreezeTheirOwnBallsOnly) {
  struct Case {
    int cycle, stageInCycle;
    bool smallBalls, bigBall;
  };
  const Case cases[] = {
      {1, 9, true, false},  {9, 9, true, false},  {2, 7, false, true},  {10, 7, false, true},
      {1, 7, false, false}, {2, 9, false, false}, {3, 5, false, false}, {11, 9, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " stage " + std::to_string(c.stageInCycle));
    HazardRig r;
    r.run.values.cycle = c.cycle;
    r.run.values.stageInCycle = c.stageInCycle;
    SceneObject& small = r.engine.createObject("smallball");
    small.setTag("smball");
    auto& smallRoll = small.addComponent<Roller>();
    SceneObject& big = r.engine.createObject("bigball");
    big.setTag("sball");
    auto& bigRoll = big.addComponent<Roller>();
    r.engine.createObject("collider", &big).setTag("snowball");
    smallRoll.roll();
    bigRoll.roll();

    // The slide's control value is commanded on the slide stages only.
    constexpr int kUntouched = 7;
    const bool slide = c.smallBalls || c.bigBall;
    int& control = r.slides.request;
    control = kUntouched;
    r.hazards.stopSlide();
    EXPECT_EQ(control, slide ? SnowStage::kStop : kUntouched);
    EXPECT_EQ(smallRoll.runningRoutines(), c.smallBalls ? 0 : 1);
    EXPECT_EQ(bigRoll.runningRoutines(), c.bigBall ? 0 : 1);
    EXPECT_TRUE(small.activeSelf());
    EXPECT_TRUE(big.activeSelf()) << "a frozen ball stays where it is";

    control = kUntouched;
    r.hazards.restartSlide();
    EXPECT_EQ(control, slide ? SnowStage::kStart : kUntouched);
    EXPECT_EQ(small.activeSelf(), !c.smallBalls);
    EXPECT_EQ(big.activeSelf(), !c.bigBall);
  }
}

// A continue: the run stops with everything on the slope and starts again
// without what was left holding on.
TEST(HazardGroups, AContinueFreezesTheZombiesAndTheResumeSetsThemGoing) {
  ControllerRig r;
  r.act(RunState::BeginRun);
  const Zombie runner = makeZombie<CommonZombie>(r, "box", 1);
  const Zombie grabber = makeZombie<CommonZombie>(r, "box", 1);
  r.step(3);
  grabber.anim->play("jombie001ani002");
  r.act(RunState::ContinueOffered);
  EXPECT_EQ(runner.run->runningRoutines("MonsterMove"), 0);
  EXPECT_FALSE(runner.anim->enabled());
  r.act(RunState::Resume);
  EXPECT_EQ(runner.run->runningRoutines("MonsterMove"), 1);
  EXPECT_FALSE(grabber.o->activeSelf());
}

TEST(HazardGroups, RestartRemovesSpawnedZombiesLeftAttached) {
  ControllerRig r;
  r.act(RunState::BeginRun);
  SceneObject& ball = r.engine.createObject("ball");
  const Zombie z = makeZombie<CommonZombie>(r, "box", 1, &ball);
  r.gm->restart();
  EXPECT_FALSE(z.o->activeSelf());
  EXPECT_EQ(z.o->parent(), nullptr);
}

}  // namespace
}  // namespace fl::game
