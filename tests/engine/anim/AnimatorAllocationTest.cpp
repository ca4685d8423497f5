// The animation step must not touch the heap once running: it runs for every
// pooled zombie, snowball and gift every frame. Counting operator new covers
// the whole program, so the window is kept to the step itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "AnimProbe.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CountingNew.h"

namespace fl {
namespace {

TEST(AnimationStep, AllocatesNothingInASteadyFrame) {
  test::registerAnimTestTypes();
  Engine engine;
  engine.setLogToStderr(false);
  // Loops, a hold and a next, with every built-in kind of track and events.
  auto c = parseAnimatorController(nlohmann::json::parse(R"({"default": "walk", "states": {
    "walk": {"end": "loop", "clip": {"length": 0.5, "tracks": [
      {"property": "position.x", "keys": [[0, 0], [0.25, 1, 0, 0], [0.5, 0]]},
      {"property": "rotation.z", "interpolation": "step", "keys": [[0, 0], [0.25, 180]]},
      {"property": "scale.y", "keys": [[0, 1], [0.5, 2]]},
      {"property": "tag", "keys": [[0, "box"], [0.25, "zombie002"]]},
      {"path": "Eye", "property": "active", "keys": [[0, true], [0.3, false]]},
      {"property": "color", "keys": [[0, [1, 1, 1]], [0.5, [1, 0, 0]]]}],
      "events": [{"time": 0, "op": "Count"}, {"time": 0.25, "op": "Tally", "arg": 2},
                 {"time": 0.5, "op": "Count"}]}},
    "jump": {"next": "land", "clip": {"length": 0.2, "events": [{"time": 0.1, "op": "Count"}]}},
    "land": {"end": "hold", "clip": {"length": 0.1, "tracks": [
      {"property": "position.y", "keys": [[0, 1], [0.1, 0]]}]}}}})"),
                                   "content/anim/zombie.json");
  std::vector<Animator*> animators;
  for (int i = 0; i < 50; ++i) {
    SceneObject& o = engine.createObject("Zombie");
    engine.createObject("Eye", &o);
    o.addComponent<test::AnimProbe>();
    Animator& a = o.addComponent<Animator>();
    a.setController(c);
    if (i % 5 == 0) a.play("jump");
    animators.push_back(&a);
  }
  const float dt = 1.0f / 60;
  for (int i = 0; i < 10; ++i) engine.animation().step(dt);

  const std::size_t before = test::heapAllocations();
  for (int i = 0; i < 120; ++i) engine.animation().step(dt);
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  EXPECT_EQ(animators[1]->currentState(), "walk");
  EXPECT_EQ(animators[0]->currentState(), "land");
  // The events did run: 130 frames are four passes of a 0.5 s loop (1 + 2 + 1
  // each) and the start of a fifth.
  EXPECT_EQ(animators[1]->object().getComponent<test::AnimProbe>()->counted, 17);
}

}  // namespace
}  // namespace fl
