// Particle effects simulated headless: direction from the 3D rotation, the
// budget, aliveness with children, and the run-time start colour.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// Drives particle effects through whole engine frames and checks particle counts, velocities and
// the alive state. Every test gets a fresh engine from the fixture, builds effects with effect(),
// changes their fields and then advances time with engine.step() or run(). Fields are set once the
// component exists but before the first step, and the burst emitted in that step uses them; the
// particle budget is the exception and needs another awake(). Tests with child effects check that
// play, stop and aliveness reach through the object tree.
class Effects : public ::testing::Test {
 protected:
  ParticleSystem& effect(Vec3 euler = {}, SceneObject* parent = nullptr) {
    auto& o = engine.createObject("fx", parent);
    o.setLocalEuler(euler);
    auto& ps = o.addComponent<ParticleSystem>();
    return ps;
  }
  void run(float seconds) {
    // Time advances in whole frames, so the simulated span can overshoot `seconds` by up to about
    // one frame.
    for (float t = 0; t < seconds; t += 1.0f / 60) engine.step(1.0f / 60);
  }
  Engine engine;
};

// Needs at least one live particle, since it divides by the count; the caller asserts the count
// first.
Vec2 meanVelocity(const ParticleSystem& ps) {
  Vec2 sum;
  for (int i = 0; i < ps.particleCount(); ++i) sum = sum + ps.particle(i).velocity;
  return sum * (1.0f / float(ps.particleCount()));
}

TEST_F(Effects, SprayAlongTheirOwnZAxisAsTheRotationTurnsIt) {
  struct Case {
    const char* what;
    Vec3 euler;
    Vec2 direction;  // unit direction on screen; {0, 0}: towards the camera
  };
  // In the first case the pitch of -100 tips the z axis to (0, 0.98, -0.17), and the yaw of -90
  // turns that depth into 0.17 to the right. The 90 about z changes nothing, as it spins the axis
  // onto itself. At speed 3 the expected velocity is (0.51, 2.94).
  const Case cases[] = {
      {"(-100, -90, 90): almost straight up, slightly right", {-100, -90, 90}, {0.17f, 0.98f}},
      {"(-90, 0, 0): straight up", {-90, 0, 0}, {0, 1}},
      {"(0, 90, 0): right", {0, 90, 0}, {1, 0}},
      {"(0, -90, 0): left", {0, -90, 0}, {-1, 0}},
      {"no rotation: at the camera", {}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& ps = effect(c.euler);
    ps.spread = 0;
    ps.speed = 3;
    ps.burstCount = 5;
    ps.maxParticles = 5;
    ps.awake();  // the budget follows the field set after creation
    ps.play();
    engine.step(1.0f / 60);
    ASSERT_EQ(ps.particleCount(), 5);
    const Vec2 v = meanVelocity(ps);
    EXPECT_NEAR(v.x, c.direction.x * 3, 0.05f);
    EXPECT_NEAR(v.y, c.direction.y * 3, 0.05f);
    engine.destroyImmediate(ps.object());
  }
}

TEST_F(Effects, SpreadWidensTheConeWithoutLeavingIt) {
  auto& ps = effect({-90, 0, 0});  // up
  ps.spread = 30;
  ps.speed = 1;
  ps.burstCount = 64;
  engine.step(1.0f / 60);
  ASSERT_EQ(ps.particleCount(), 64);
  float minX = 1, maxX = -1;
  for (int i = 0; i < ps.particleCount(); ++i) {
    const Vec2 v = ps.particle(i).velocity;
    // At speed 1 the upward velocity is the cosine of the angle from the axis, so 30 degrees gives
    // a floor of about 0.866.
    EXPECT_GE(v.y, std::cos(30 * kDegToRad) - 1e-3f) << "inside the 30-degree cone";
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  // A sideways speed of 0.2 is a lean of about 11.5 degrees, so the burst has to open to both
  // sides.
  EXPECT_LT(minX, -0.2f);
  EXPECT_GT(maxX, 0.2f);
}

TEST_F(Effects, BurstStaysWithinItsBudgetAndStopsBeingAlive) {
  auto& ps = effect();
  ps.maxParticles = 20;
  ps.awake();
  ps.burstCount = 500;
  ps.rate = 1000;
  ps.duration = 0.5f;
  ps.lifetime = 0.8f;
  ps.play();
  // Taken after awake(), which sizes the budget, so a later change of address can only come from
  // playing.
  const auto* budget = &ps.particle(0);
  for (int f = 0; f < 30; ++f) {
    engine.step(1.0f / 60);
    EXPECT_LE(ps.particleCount(), 20);
  }
  EXPECT_EQ(&ps.particle(0), budget) << "the budget is never reallocated";
  EXPECT_TRUE(ps.isAlive());
  // The 30 frames above use up the 0.5 s duration; at about 0.6 s the particles, which live 0.8 s,
  // are still there.
  run(0.1f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isAlive()) << "emission is over but particles are still flying";
  // The last particle can be born at about 0.5 s and is gone by 1.3 s, well before the 1.6 s
  // reached here.
  run(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(Effects, AChildWithParticlesKeepsTheParentAlive) {
  auto& parent = effect();
  parent.burstCount = 3;
  parent.lifetime = 0.2f;
  auto& child = effect({}, &parent.object());
  child.burstCount = 3;
  child.lifetime = 1.0f;
  child.playOnAwake = false;
  parent.play();  // reaches the child too
  run(0.5f);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_GT(child.particleCount(), 0);
  EXPECT_TRUE(parent.isAlive());
  run(1.0f);
  EXPECT_FALSE(parent.isAlive());
}

TEST_F(Effects, SwitchedOffEffectsNeverKeepTheTreeAlive) {
  // An effect whose optional part is off (here: a second child), played and
  // then left to finish, as a pool waits for it.
  auto& parent = effect();
  parent.burstCount = 3;
  parent.lifetime = 0.2f;
  parent.duration = 0.1f;
  auto& on = effect({}, &parent.object());
  on.burstCount = 3;
  on.lifetime = 0.2f;
  on.duration = 0.1f;
  auto& off = effect({}, &parent.object());
  // With playOnAwake left on, the activation further down would start the effect by itself and
  // hide whether the earlier play() was remembered.
  off.playOnAwake = false;
  off.object().setActive(false);
  parent.play();
  run(0.1f);
  EXPECT_GT(on.particleCount(), 0) << "the active child played";
  // About 0.6 s have passed by now, twice the 0.1 s of emission plus 0.2 s of life.
  run(0.5f);
  EXPECT_FALSE(parent.isAlive());

  // Played while off, it doesn't start on its own when switched on.
  off.play();
  EXPECT_FALSE(off.isAlive());
  off.object().setActive(true);
  EXPECT_FALSE(off.isEmitting());
  EXPECT_FALSE(parent.isAlive());
}

TEST_F(Effects, StopEndsEmissionOfTheTreeAndLetsParticlesFinish) {
  auto& parent = effect();
  parent.looping = true;
  parent.rate = 60;
  auto& child = effect({}, &parent.object());
  child.looping = true;
  child.rate = 60;
  run(0.3f);
  parent.stop();
  EXPECT_FALSE(parent.isEmitting());
  EXPECT_FALSE(child.isEmitting());
  const int left = parent.particleCount();
  EXPECT_GT(left, 0);
  engine.step(1.0f / 60);
  EXPECT_LE(parent.particleCount(), left) << "no new particles";
  run(1.2f);
  EXPECT_FALSE(parent.isAlive());
}

TEST_F(Effects, ReplayOnEveryActivationWithTheStartColourSetBeforeIt) {
  // A pooled explosion: coloured, activated, spent, switched off, reused.
  auto& ps = effect();
  ps.burstCount = 4;
  ps.lifetime = 0.1f;
  ps.duration = 0.1f;  // emitting counts as alive, so the cycle is short too
  for (const Color c : {Color{1, 0, 0, 1}, Color{0, 0.5f, 1, 1}}) {
    ps.object().setActive(false);
    ps.startColor = c;
    ps.object().setActive(true);
    engine.step(1.0f / 60);
    ASSERT_EQ(ps.particleCount(), 4);
    EXPECT_EQ(ps.particle(3).color, c);
    // With the step above this makes about 0.217 s, just past 0.1 s of emission plus 0.1 s of
    // life. Raising either field needs a longer run.
    run(0.2f);
    EXPECT_FALSE(ps.isAlive());
  }
}

TEST_F(Effects, FallAndFadeOverTheirLife) {
  auto& ps = effect({-90, 0, 0});
  ps.spread = 0;
  ps.speed = 0;
  ps.gravity = 10;
  ps.burstCount = 1;
  ps.lifetime = 1;
  ps.startSize = 1;
  ps.endSize = 0;
  ps.endAlpha = 0;
  engine.step(0.25f);  // emitted at the end of this frame
  run(0.5f);
  ASSERT_EQ(ps.particleCount(), 1);
  const auto& p = ps.particle(0);
  // Starting from rest, half a second of gravity 10 gives a speed near -5 and a drop near 1.25.
  EXPECT_LT(p.velocity.y, -4.5f);
  EXPECT_LT(p.position.y, -1.0f);
  // With a lifetime of 1 the age is also the fraction of life spent, so size and alpha both fall
  // as 1 - age.
  EXPECT_NEAR(ps.sizeOf(p), 1 - p.age, 1e-4f);
  EXPECT_NEAR(ps.alphaOf(p), 1 - p.age, 1e-4f);
}

}  // namespace
}  // namespace fl
