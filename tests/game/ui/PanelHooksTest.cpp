/*
 * Checks two small helpers that finish what a panel or an effect began. The panel hooks are called
 * by name, as content does, and move the run on to its next state or switch the panel off. The
 * recycler switches its object off once the particles on it and on its children are gone, or on
 * the first step if there are none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/ui/EffectRecycler.h"
#include "game/ui/PanelAnimationEnds.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

// Content binds the hooks by name, from animation events.
TEST(PanelHooks, EachHookByItsNameHandsTheRunBack) {
  struct Case {
    const char* op;
    int state;  // -1: unchanged
    bool staysOn;
  };
  const Case cases[] = {
      {"contipanelend", RunState::ContinueLapsed, true},
      {"Goverpanelend", RunState::RecordResult, true},
      {"Clearpanelend", RunState::RecordResult, true},
      {"SelfDestroy", -1, false},
  };
  registerGameTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Engine engine;
    TestRun testRun{engine};
    liveRun().state = RunState::Idle;
    SceneObject& panel = engine.createObject("panel");
    panel.addComponent<PanelAnimationEnds>();
    // The lookup goes by string, so a hook that is renamed or no longer registered fails here,
    // though the code would still compile.
    ASSERT_TRUE(engine.callOperation(panel, c.op));
    // The state was set to Idle above, so for -1 this checks that the hook left it alone.
    EXPECT_EQ(liveRun().state, c.state < 0 ? RunState::Idle : c.state);
    EXPECT_EQ(panel.activeSelf(), c.staysOn);
  }
}

TEST(SpentEffect, SwitchesOffOnceItsParticlesAndItsChildrensAreGone) {
  registerGameTypes();
  Engine engine;
  TestRun testRun{engine};
  SceneObject& fx = engine.createObject("fx");
  fx.setActive(false);
  auto& burst = fx.addComponent<ParticleSystem>();
  burst.burstCount = 5;
  burst.duration = 0.1f;
  burst.lifetime = 0.3f;
  // A child that lives longer keeps the whole effect on.
  SceneObject& tail = engine.createObject("tail", &fx);
  auto& trail = tail.addComponent<ParticleSystem>();
  trail.burstCount = 3;
  trail.duration = 0.1f;
  // The parent's own particles are gone by about 0.1 + 0.3 = 0.4 s, so an effect still on after
  // 0.8 s shows that the child was waited for.
  trail.lifetime = 0.8f;
  fx.addComponent<EffectRecycler>();
  // The second round shows that the effect plays again in full when switched back on, instead of
  // going off at once as already spent.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fx.setActive(true);
    float t = 0;
    // The 3 s limit ends the loop if the effect never goes off; the check after it then fails
    // instead of the test hanging.
    while (fx.activeSelf() && t < 3) {
      engine.step(1 / 60.0f);
      t += 1 / 60.0f;
    }
    EXPECT_FALSE(fx.activeSelf());
    EXPECT_GT(t, 0.8f) << "not before the child's particles died";
    EXPECT_LT(t, 1.0f);
  }
}

TEST(SpentEffect, AnObjectWithoutAnEffectGoesOffAtOnce) {
  registerGameTypes();
  Engine engine;
  TestRun testRun{engine};
  SceneObject& o = engine.createObject("fx");
  o.addComponent<EffectRecycler>();
  engine.step(1 / 60.0f);
  EXPECT_FALSE(o.activeSelf());
}

}  // namespace
}  // namespace fl::game
