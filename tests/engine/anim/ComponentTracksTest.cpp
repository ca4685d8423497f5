#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {
namespace {

// A lunge switches the catch zone on for a moment: every collider of the
// target follows the track, and the pose goes back when the clip says so.
TEST(ColliderTrack, SwitchesEveryColliderOfTheTarget) {
  registerEngineTypes();
  Engine engine;
  engine.setLogToStderr(false);
  SceneObject& zombie = engine.createObject("zombie");
  zombie.setActive(false);
  SceneObject& zone = engine.createObject("catch", &zombie);
  auto& box = zone.addComponent<BoxCollider>();
  auto& circle = zone.addComponent<CircleCollider>();
  auto controller = parseAnimatorController(nlohmann::json::parse(R"({
    "default": "lunge",
    "states": { "lunge": { "end": "hold", "clip": { "length": 1, "tracks": [
      { "path": "catch", "property": "collider.enabled",
        "keys": [[0, false], [0.25, true], [0.75, false]] } ] } } }
  })"),
                                            "lunge.json");
  zombie.addComponent<Animator>().setController(controller);
  zombie.setActive(true);

  const float dt = 0.1f;
  std::vector<bool> seen;
  for (int i = 0; i < 10; ++i) {
    engine.step(dt);
    EXPECT_EQ(box.enabled(), circle.enabled());
    seen.push_back(box.enabled());
  }
  // Frames end at 0.1 .. 1.0 s: on from 0.25 to 0.75.
  EXPECT_EQ(seen,
            (std::vector<bool>{false, false, true, true, true, true, true, false, false, false}));
}

// A label fades out on its colour track; the drawn texture is rebuilt because
// the label's revision moves with the colour.
TEST(TextColorTrack, FadesALabel) {
  registerEngineTypes();
  Engine engine;
  engine.setLogToStderr(false);
  SceneObject& banner = engine.createObject("banner");
  banner.setActive(false);
  auto& text = banner.addComponent<Text>();
  auto controller = parseAnimatorController(nlohmann::json::parse(R"({
    "default": "fade",
    "states": { "fade": { "end": "hold", "clip": { "length": 1, "tracks": [
      { "property": "color", "keys": [[0, [1, 1, 0, 1]], [1, [1, 1, 0, 0]]] } ] } } }
  })"),
                                            "fade.json");
  banner.addComponent<Animator>().setController(controller);
  banner.setActive(true);
  engine.step(0.25f);
  engine.step(0.25f);
  const unsigned halfway = text.revision();
  EXPECT_NEAR(text.color().a, 0.5f, 1e-4f);
  EXPECT_EQ(text.color().b, 0.0f);
  engine.step(0.25f);
  engine.step(0.3f);
  EXPECT_EQ(text.color().a, 0.0f);
  EXPECT_NE(text.revision(), halfway);
}

// UI elements are laid out from their anchored position, not the transform's
// position, so a clip that slides one moves that; rebind puts it back.
TEST(AnchoredPositionTrack, SlidesAUiElementAndRebindPutsItBack) {
  registerEngineTypes();
  Engine engine;
  engine.setLogToStderr(false);
  SceneObject& card = engine.createObject("card");
  card.setActive(false);
  SceneObject& rider = engine.createObject("rider", &card);
  auto& rt = rider.addComponent<RectTransform>();
  rt.anchoredPosition = {5, 7};
  auto controller = parseAnimatorController(nlohmann::json::parse(R"({
    "default": "ride",
    "states": { "ride": { "end": "hold", "clip": { "length": 1, "tracks": [
      { "path": "rider", "property": "anchoredPosition.x", "keys": [[0, -100], [1, 100]] },
      { "path": "rider", "property": "anchoredPosition.y", "keys": [[0, 0], [1, -40]] } ] } } }
  })"),
                                            "ride.json");
  auto& anim = card.addComponent<Animator>();
  anim.setController(controller);
  card.setActive(true);
  engine.step(0.25f);
  engine.step(0.25f);
  EXPECT_NEAR(rt.anchoredPosition.x, 0, 1e-4f);
  EXPECT_NEAR(rt.anchoredPosition.y, -20, 1e-4f);
  EXPECT_EQ(rider.localPosition(), (Vec3{0, 0, 0})) << "the transform is not what moves";
  anim.rebind();
  EXPECT_EQ(rt.anchoredPosition, (Vec2{5, 7}));
}

}  // namespace
}  // namespace fl
