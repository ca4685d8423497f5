// A snowball's ball at the course's triggers, with what it carries (zombies,
// the skier), and the skier's way into a big snowball and out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/course/Snowball.h"
#include "game/course/SnowballRoll.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/SlideRig.h"
#include "tests/support/CaseName.h"

namespace fl::game {
namespace {

using test::SlideRig;

// A stand-in for a first-kind zombie stuck to `holder`: the ball tells them
// by their tag.
SceneObject& stuckZombie(SlideRig& rig, SceneObject& holder) {
  SceneObject& z = rig.engine.createObject("zombie");
  z.setTag("box");
  z.setPosition(holder.position());
  z.setParent(&holder, true);
  return z;
}

struct TriggerCase {
  const char* what;
  const char* kind;     // "sball" (swallows) or "smball" (hits)
  const char* trigger;  // "land" or "gameover"
  bool rollsOn;         // the snowball is still active afterwards
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.what;
}

class BallAtTrigger : public ::testing::TestWithParam<TriggerCase> {};

// The zombies stuck to the ball go, those of another ball stay; a skier
// riding in it is set down where it is, still trapped; the snowball goes
// back to the pool except a swallowing one at the end line, which bursts
// cyan and rolls on.
TEST_P(BallAtTrigger, LetsGoOfWhatItCarries) {
  const TriggerCase& c = GetParam();
  const bool swallows = std::string(c.kind) == "sball";
  const bool endLine = std::string(c.trigger) == "gameover";
  SlideRig rig;
  rig.ride();
  SceneObject* root = rig.launch(c.kind, {0, 0}, 20, swallows ? 3.0f : 1.5f, 0);
  SceneObject* other = rig.launch(c.kind, {0, -30}, 20, swallows ? 3.0f : 1.5f, 0);
  ASSERT_TRUE(root && other);
  SceneObject* ballObj = SlideRig::ballOf(root);
  SceneObject& mine = stuckZombie(rig, *ballObj);
  SceneObject& theirs = stuckZombie(rig, *SlideRig::ballOf(other));
  if (swallows) {
    rig.swallowBy(root);
    ASSERT_TRUE(liveRun().trapped);
    ASSERT_EQ(rig.chObj->parent(), ballObj);
  }
  const Vec3 skierAt = rig.chObj->position();

  rig.sweep(c.trigger, *root);

  EXPECT_FALSE(mine.activeSelf());
  EXPECT_EQ(mine.parent(), nullptr);
  EXPECT_TRUE(theirs.activeSelf());
  EXPECT_EQ(theirs.parent(), SlideRig::ballOf(other));
  EXPECT_EQ(root->activeSelf(), c.rollsOn);
  if (!c.rollsOn && !endLine) {
    EXPECT_FALSE(root->getComponent<SnowballRoll>()->trail->activeSelf());
  }
  EXPECT_TRUE(other->activeSelf());
  if (swallows) {
    EXPECT_TRUE(rig.chObj->activeInHierarchy()) << "the skier stays in the scene";
    EXPECT_EQ(rig.chObj->parent(), nullptr);
    EXPECT_TRUE(liveRun().trapped) << "still trapped";
    EXPECT_NEAR(rig.chObj->position().y, skierAt.y, 1e-4) << "set down where it was";
  }
  EXPECT_EQ(rig.sounds("jombieex"), endLine ? 1 : 0);
  EXPECT_EQ(rig.spawns("fx"), endLine ? 1 : 0);
  if (endLine) {
    const SceneObject* fx = rig.engine.findWithTag("fx");
    ASSERT_NE(fx, nullptr);
    const Color tint = fx->getComponent<ParticleSystem>()->startColor;
    EXPECT_EQ(tint, (Color{0, 1, 1, 1}));
    EXPECT_NEAR(fx->position().y, root->position().y, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, BallAtTrigger,
    ::testing::Values(TriggerCase{"swallowing ball at land", "sball", "land", false},
                      TriggerCase{"hitting ball at land", "smball", "land", false},
                      TriggerCase{"swallowing ball at the end line", "sball", "gameover", true},
                      TriggerCase{"hitting ball at the end line", "smball", "gameover", false}),
    fl::test::NameFromWhat{});

TEST(Ball, OtherTagsLeaveItAlone) {
  SlideRig rig;
  SceneObject* root = rig.launch("sball", {0, 0}, 20, 3, 0);
  SceneObject& z = stuckZombie(rig, *SlideRig::ballOf(root));
  for (const char* tag : {"topland", "endlineset", "hut", "tree"}) rig.sweep(tag, *root);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(z.parent(), SlideRig::ballOf(root));
}

struct DecideCase {
  const char* what;
  bool taps;  // else the energy runs out
};
void PrintTo(const DecideCase& c, std::ostream* os) {
  *os << c.what;
}

class SetDownSkier : public ::testing::TestWithParam<DecideCase> {};

// A skier carried to "land" is not taken out of the scene with its ball: it
// sits there trapped, and its taps or its energy end it.
TEST_P(SetDownSkier, TapsOrItsEnergyDecide) {
  SlideRig rig;
  rig.watchTrap();
  rig.ride();
  if (!GetParam().taps) rig.bar->setLocalScale({0.004f, 1, 1});
  SceneObject* root = rig.launch("sball", {0, 0}, 20, 3, 0);
  rig.swallowBy(root);
  ASSERT_TRUE(liveRun().trapped);
  rig.sweep("land", *root);
  ASSERT_FALSE(root->activeSelf());
  const Vec3 at = rig.chObj->position();
  const float energy = rig.energy();
  rig.step(10);
  EXPECT_EQ(rig.chObj->position(), at) << "it doesn't ride on by itself";
  EXPECT_EQ(rig.skier->runningRoutines("MonsterMove"), 0);

  if (GetParam().taps) {
    EXPECT_LT(rig.energy(), energy) << "the drain goes on";
    for (int i = 0; i < 19; ++i) rig.skier->tap();
    EXPECT_TRUE(liveRun().trapped);
    rig.skier->tap();
    EXPECT_FALSE(liveRun().trapped);
    rig.step(30);
    EXPECT_LT(rig.chObj->position().y, at.y - 1) << "riding again";
    EXPECT_EQ(rig.events("breakout").size(), 1u);
    // The ball went long ago: the break-out is a burst of snow where it sits.
    const auto bursts = rig.events("spawn");
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.back()["tag"], "snowburst");
    EXPECT_NEAR(bursts.back()["y"].get<double>(), at.y, 0.2) << "a frame of riding at most";
  } else {
    for (int i = 0; i < 60 * 5 && liveRun().state == RunState::Running; ++i) rig.step();
    EXPECT_EQ(liveRun().state, RunState::GameOver) << "an empty bar in the snow ends the run";
    EXPECT_TRUE(rig.chObj->activeInHierarchy());
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, SetDownSkier,
                         ::testing::Values(DecideCase{"twenty taps", true},
                                           DecideCase{"the energy runs out", false}),
                         fl::test::NameFromWhat{});

TEST(SnowTrap, TheBallGulpsAndItsRidersSinkInside) {
  SlideRig rig;
  rig.watchTrap();
  rig.ride();
  SceneObject* root = rig.launch("sball", {0, 0}, 20, 3, 0);
  SceneObject* ballObj = SlideRig::ballOf(root);
  rig.chObj->setPosition({1.2f, 0.6f, 0});  // on the ball's rim
  rig.step();
  ASSERT_TRUE(liveRun().trapped);
  rig.step();
  EXPECT_EQ(ballObj->getComponent<Animator>()->currentState(), "gulp");
  EXPECT_EQ(rig.spawns("snowburst"), 1);
  rig.step(30);
  const Vec3 local = rig.chObj->localPosition();
  EXPECT_LE(std::hypot(local.x, local.y), 0.25f + 1e-4f) << "drawn into the middle";
  EXPECT_GT(std::hypot(local.x, local.y), 0.2f) << "but not onto the very centre";
}

struct OutCase {
  const char* what;
  bool taps;  // else the run controller frees it (a continue)
};
void PrintTo(const OutCase& c, std::ostream* os) {
  *os << c.what;
}

class BreakOut : public ::testing::TestWithParam<OutCase> {};

// Getting out bursts the ball it rode in, with its zombies: the skier, its
// collider back on where the ball was, is not swallowed again.
TEST_P(BreakOut, BurstsTheBallSoTheSkierStaysOut) {
  SlideRig rig;
  rig.watchTrap();
  rig.ride();
  SceneObject* root = rig.launch("sball", {0, 0}, 20, 3, 0);
  SceneObject& z = stuckZombie(rig, *SlideRig::ballOf(root));
  rig.swallowBy(root);
  ASSERT_TRUE(liveRun().trapped);
  rig.step(5);
  const int burstsBefore = rig.spawns("snowburst");

  if (GetParam().taps)
    for (int i = 0; i < 20; ++i) rig.skier->tap();
  else
    rig.skier->breakOut();
  ASSERT_FALSE(liveRun().trapped);
  rig.step();
  EXPECT_FALSE(root->activeSelf()) << "the ball burst";
  EXPECT_FALSE(z.activeSelf());
  EXPECT_EQ(rig.spawns("snowburst"), burstsBefore + 1);
  for (int i = 0; i < 30; ++i) {
    rig.step();
    ASSERT_FALSE(liveRun().trapped) << "swallowed again " << i << " frames after";
  }
  EXPECT_EQ(rig.events("trapped").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, BreakOut,
                         ::testing::Values(OutCase{"twenty taps", true},
                                           OutCase{"freed by the run", false}),
                         fl::test::NameFromWhat{});

}  // namespace
}  // namespace fl::game
