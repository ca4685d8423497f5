/*
 * Drives an animator into a state that holds an enlarged pose, interrupts it in one of several
 * ways, and checks whether the pose is undone. A table pairs each interruption with the expected
 * outcome, and each entry builds its own engine and parses its own controller, so no pose carries
 * over. The order matters: the object's own values are set before the animator first wakes, and
 * the pose is confirmed before the cut.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// A grow cut short at full size by whatever comes first. The blink animates
// only position.x, which the grow animates too.
const char* kController = R"({
  "default": "idle",
  %s
  "states": {
    "idle": { "end": "loop", "clip": { "length": 1 } },
    "grow": { "next": "idle", "clip": { "length": 5, "tracks": [
      { "property": "scale.x", "keys": [[0, 1], [0.2, 1.5], [4.8, 1.5], [5, 1]] },
      { "property": "position.x", "keys": [[0, 5], [5, 5]] },
      { "property": "tag", "keys": [[0, "chbig"], [5, "ch"]] } ] } },
    "blink": { "next": "idle", "clip": { "length": 1, "tracks": [
      { "property": "position.x", "keys": [[0, 3], [1, 3]] } ] } }
  }
})";

struct CutCase {
  const char* what;
  bool writeDefaults;
  std::function<void(Animator&, SceneObject&)> cut;
  bool restored;  // scale and tag back at their values when the animator woke
};

TEST(WriteDefaults, AStateCutShortLeavesItsPoseOnlyWithoutWriteDefaults) {
  registerEngineTypes();
  // Stopping keeps the pose even with writeDefaults on, unlike disabling the animator or
  // deactivating its object.
  const CutCase cases[] = {
      {"another state plays", true, [](Animator& a, SceneObject&) { a.play("blink"); }, true},
      {"the animator is disabled", true, [](Animator& a, SceneObject&) { a.setEnabled(false); },
       true},
      {"the object is deactivated", true, [](Animator&, SceneObject& o) { o.setActive(false); },
       true},
      {"stop freezes the pose", true, [](Animator& a, SceneObject&) { a.stop(); }, false},
      {"another state, no writeDefaults", false, [](Animator& a, SceneObject&) { a.play("blink"); },
       false},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    char text[2048];
    // kController is a printf format, so a literal percent sign added to that JSON would have to
    // be doubled.
    std::snprintf(text, sizeof text, kController,
                  c.writeDefaults ? R"("writeDefaults": true,)" : "");
    Engine engine;
    engine.setLogToStderr(false);
    SceneObject& ch = engine.createObject("ch");
    ch.setTag("ch");
    // 0.8 is none of the scale keys (1 and 1.5), so reading it back later can only mean a restore,
    // not a track's last key.
    ch.setLocalScale({0.8f, 1, 1});  // recorded at the first wake, below
    auto& anim = ch.addComponent<Animator>();
    anim.setController(parseAnimatorController(nlohmann::json::parse(text), "ch.json"));
    engine.step(1 / 60.0f);
    anim.play("grow");
    // 30 frames of 1/60 s reach about 0.5 s, well inside the 1.5 plateau between 0.2 s and 4.8 s.
    for (int i = 0; i < 30; ++i) engine.step(1 / 60.0f);
    ASSERT_FLOAT_EQ(ch.localScale().x, 1.5f);
    ASSERT_EQ(ch.tag(), "chbig");

    c.cut(anim, ch);
    engine.step(1 / 60.0f);
    EXPECT_FLOAT_EQ(ch.localScale().x, c.restored ? 0.8f : 1.5f);
    EXPECT_EQ(ch.tag(), c.restored ? "ch" : "chbig");
    // The grow holds x at 5 and the blink at 3, so 3 proves the blink's track wins with or without
    // writeDefaults.
    if (anim.currentState() == "blink") {
      EXPECT_FLOAT_EQ(ch.localPosition().x, 3) << "what the new state animates is its own";
    }
  }
}

}  // namespace
}  // namespace fl
