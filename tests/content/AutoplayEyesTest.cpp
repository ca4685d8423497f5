// The autoplay's eyes on the game's own ball templates: a rolling ball is
// seen at the size its picture is drawn, which the template may scale
// apart from the ball's size (the launch sets the root's scale; the picture
// sits under a child with its own).
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/course/SlideRig.h"
#include "tests/support/CaseName.h"
#include "tools/AutoplayEyes.h"

namespace fl::game::test {
namespace {

using app::AutoplayEyes;
using app::SeenKind;

struct BallCase {
  const char* what;
  const char* tag;
  const char* child;  // the template's child that carries the picture
  SeenKind kind;
};
void PrintTo(const BallCase& c, std::ostream* os) {
  *os << c.what;
}

class EyesOnABall : public ::testing::TestWithParam<BallCase> {};

TEST_P(EyesOnABall, SeeItAsItsPictureIsDrawn) {
  const BallCase& c = GetParam();
  SlideRig rig;
  rig.ride();
  constexpr float kSize = 2;
  SceneObject* root = rig.launch(c.tag, {2, 0}, 20, kSize, 0);
  ASSERT_NE(root, nullptr);
  rig.step();

  const SceneObject* carrier = root->findChild(c.child);
  ASSERT_NE(carrier, nullptr);
  const SceneObject* picture = carrier->findChild("picture");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->getComponent<SpriteRenderer>(), nullptr);
  // The art's disc reaches 0.68 of a unit for each unit of the picture's
  // drawn scale.
  const float drawn = 0.68f * std::abs(picture->lossyScale().x);
  const auto* hit = carrier->getComponent<CircleCollider>();
  ASSERT_NE(hit, nullptr);
  const float hitbox = hit->radius() * std::abs(carrier->lossyScale().x);

  AutoplayEyes eyes;
  const auto view = eyes.look(rig.engine);
  int seen = 0;
  for (const auto& th : view.things) {
    if (th.kind != c.kind) continue;
    ++seen;
    const float r = (th.box.x1 - th.box.x0) / 2;
    EXPECT_NEAR(r, drawn, 1e-3f) << "seen as drawn";
    EXPECT_GT(r, hitbox) << "the hitbox sits inside what the player sees";
    EXPECT_NEAR((th.box.x0 + th.box.x1) / 2, root->position().x, 1e-3f);
  }
  EXPECT_EQ(seen, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EyesOnABall,
                         ::testing::Values(BallCase{"small", "smball", "ball", SeenKind::SmallBall},
                                           BallCase{"big", "sball", "snowball", SeenKind::BigBall}),
                         fl::test::NameFromWhat{});

}  // namespace
}  // namespace fl::game::test
