#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// A grow that moves on to an idle state with no tracks: the skier must end
// at its last keys (scale 1, tag back to "ch"), even when a frame steps far
// past the end of the clip.
TEST(StateEnd, LeavesTheFinishedStatesLastPoseWhenMovingOn) {
  registerEngineTypes();
  auto controller = parseAnimatorController(nlohmann::json::parse(R"({
    "default": "idle",
    "states": {
      "idle": { "end": "loop", "clip": { "length": 1 } },
      "grow": { "next": "idle", "clip": { "length": 2, "tracks": [
        { "property": "scale.x", "keys": [[0, 1], [0.2, 1.5], [1.8, 1.5], [2, 1]] },
        { "property": "tag", "keys": [[0, "chbig"], [2, "ch"]] } ] } }
    }
  })"),
                                            "ch.json");
  for (float dt : {1 / 60.0f, 0.3f}) {
    Engine engine;
    engine.setLogToStderr(false);
    SceneObject& ch = engine.createObject("ch");
    ch.setTag("ch");
    auto& anim = ch.addComponent<Animator>();
    anim.setController(controller);
    engine.step(dt);
    anim.play("grow");
    engine.step(dt);
    EXPECT_EQ(ch.tag(), "chbig");
    for (float t = 0; t < 2.5f; t += dt) engine.step(dt);
    EXPECT_EQ(anim.currentState(), "idle");
    EXPECT_EQ(ch.localScale().x, 1.0f) << "frame " << dt;
    EXPECT_EQ(ch.tag(), "ch") << "frame " << dt;
  }
}

}  // namespace
}  // namespace fl
