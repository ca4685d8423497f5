// The autoplay's eyes on the game's own ball templates: a rolling ball is
// seen at the size its picture is drawn, which the template may scale
// apart from the ball's size (the launch sets the root's scale; the picture
// sits under a child with its own), and it hits where it is drawn.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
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
  // The art's disc reaches 0.66 of a unit for each unit of the picture's
  // drawn scale.
  const float drawn = 0.66f * std::abs(picture->lossyScale().x);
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
    EXPECT_NEAR(hitbox, r, 0.02f * r) << "a ball hits where it is drawn, no more, no less";
    EXPECT_NEAR((th.box.x0 + th.box.x1) / 2, root->position().x, 1e-3f);
  }
  EXPECT_EQ(seen, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EyesOnABall,
                         ::testing::Values(BallCase{"small", "smball", "ball", SeenKind::SmallBall},
                                           BallCase{"big", "sball", "snowball", SeenKind::BigBall}),
                         fl::test::NameFromWhat{});

// A player sees what the screen shows: not what is still above the view,
// nor, while the camera is zoomed in on a grab, what is off to its sides.
struct SightCase {
  const char* what;
  Vec2 at;
  float cameraSize;  // 16.64 riding, 9.64 zoomed in on a grab
  bool seen;
};
void PrintTo(const SightCase& c, std::ostream* os) {
  *os << c.what;
}

class EyesSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(EyesSight, SeeOnlyWhatTheViewShows) {
  const SightCase& c = GetParam();
  SlideRig rig;
  rig.ride();
  rig.camObj->getComponent<Camera>()->orthographicSize = c.cameraSize;
  SceneObject* root = rig.launch("smball", c.at, 20, 1, 0);
  ASSERT_NE(root, nullptr);
  rig.step();
  AutoplayEyes eyes;
  int seen = 0;
  for (const auto& th : eyes.look(rig.engine).things) seen += th.kind == SeenKind::SmallBall;
  EXPECT_EQ(seen, c.seen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EyesSight,
                         ::testing::Values(SightCase{"in_view", {2, 10}, 16.64f, true},
                                           SightCase{"above_the_view", {2, 18.5f}, 16.64f, false},
                                           SightCase{
                                               "beside_a_zoomed_view", {7.5f, 0}, 9.64f, false},
                                           SightCase{"inside_a_zoomed_view", {3, 0}, 9.64f, true}),
                         fl::test::NameFromWhat{});

// Trees and rocks are judged by their pictures, which stand well outside
// the colliders they knock with.
TEST(AutoplayEyes, SizeTreesAndRocksByTheirPictures) {
  SlideRig rig;
  rig.ride();
  for (const char* templ : {"course_tree", "course_rock"}) {
    SceneObject* o = rig.engine.instantiate(*rig.db.templ(templ));
    ASSERT_NE(o, nullptr) << templ;
    o->setPosition({1, 2, 0});
    o->setActive(true);
    rig.step();
    const auto* sr = o->getComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    AutoplayEyes eyes;
    const auto view = eyes.look(rig.engine);
    ASSERT_EQ(view.things.size(), 1u) << templ;
    const auto& b = view.things[0].box;
    const auto* hit = o->getComponent<BoxCollider>();
    ASSERT_NE(hit, nullptr);
    // Every tree's picture is 1 by 1.4 units at scale 1, every rock's 0.5 by 0.4.
    const float pictureWide = std::string(templ) == "course_tree" ? 1.0f : 0.5f;
    EXPECT_NEAR(b.x1 - b.x0, pictureWide * std::abs(o->lossyScale().x), 1e-3f) << templ;
    EXPECT_GT(b.x1 - b.x0, hit->size().x * std::abs(o->lossyScale().x) + 0.2f) << templ;
    EXPECT_NEAR(b.cx(), 1, 1e-3f);
    o->setActive(false);
  }
}

}  // namespace
}  // namespace fl::game::test
