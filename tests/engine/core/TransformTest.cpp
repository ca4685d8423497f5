#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace fl {
namespace {

constexpr float kEps = 1e-5f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// An object's own -X axis is where it rides; these are the headings the game
// relies on for the skier, the zombies and the snowballs.
struct HeadingCase {
  Vec3 euler;
  Vec2 expected;
};

// A case's rotation as a name: {0, 180, -60} -> "Y180_Zm60" (m for minus).
std::string eulerName(Vec3 euler) {
  auto n = [](float v) {
    return (v < 0 ? "m" : "") + std::to_string(static_cast<int>(std::fabs(v)));
  };
  return "Y" + n(euler.y) + "_Z" + n(euler.z);
}

void print(Vec3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

void PrintTo(const HeadingCase& k, std::ostream* os) {
  *os << "euler ";
  print(k.euler, os);
  *os << " heads (" << k.expected.x << ", " << k.expected.y << ")";
}

class Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Heading, OwnNegativeXAxisPointsWhereTheGameExpects) {
  Engine engine;
  SceneObject& o = engine.createObject("o");
  o.setEuler(GetParam().euler);
  const Vec3 d = o.transformDirection({-1, 0, 0});
  EXPECT_NEAR(d.x, GetParam().expected.x, kEps);
  EXPECT_NEAR(d.y, GetParam().expected.y, kEps);
  EXPECT_NEAR(d.z, 0, kEps);
}

float c(float deg) {
  return std::cos(deg * kDegToRad);
}
float s(float deg) {
  return std::sin(deg * kDegToRad);
}

INSTANTIATE_TEST_SUITE_P(Angles, Heading,
                         ::testing::Values(HeadingCase{{0, 0, 15}, {-c(15), -s(15)}},
                                           HeadingCase{{0, 180, 15}, {c(15), -s(15)}},
                                           HeadingCase{{0, 0, 0}, {-1, 0}},
                                           HeadingCase{{0, 180, 0}, {1, 0}},
                                           HeadingCase{{0, 0, -30}, {-c(-30), -s(-30)}},
                                           HeadingCase{{0, 180, 40}, {c(40), -s(40)}}),
                         [](const ::testing::TestParamInfo<HeadingCase>& i) {
                           return eulerName(i.param.euler);
                         });

TEST(EulerReadBack, IsExactAfterSettingAndAfterReparentingUnderUnrotatedParents) {
  Engine engine;
  SceneObject& holder = engine.createObject("holder");
  holder.setPosition({3, -2, 0});
  holder.setLocalScale({2, 2, 1});
  SceneObject& o = engine.createObject("o");

  for (float z : {15.0f, 7.3f, -12.5f, 0.1f}) {
    o.setParent(nullptr);
    o.setEuler({0, 180, z});
    EXPECT_EQ(o.euler().y, 180.0f);
    EXPECT_EQ(o.euler().z, z);

    o.setParent(&holder);  // keeps the world rotation
    EXPECT_EQ(o.euler().y, 180.0f);
    EXPECT_EQ(o.euler().z, z);
    o.setParent(nullptr);
    EXPECT_EQ(o.euler().y, 180.0f);
    EXPECT_EQ(o.euler().z, z);

    o.setEuler({0, 0, z});
    EXPECT_EQ(o.euler().y, 0.0f);
    EXPECT_EQ(o.euler().x, 0.0f);
    EXPECT_EQ(o.euler().z, z);
  }
}

TEST(EulerReadBack, UnderARotatedParentDecomposesToTheSameWorldRotation) {
  Engine engine;
  SceneObject& ball = engine.createObject("ball");
  ball.setEuler({0, 0, 73});
  SceneObject& o = engine.createObject("o");
  o.setEuler({0, 180, 20});
  const Mat3 before = o.worldRotation();

  o.setParent(&ball);
  const Mat3 after = o.worldRotation();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(before.m[i][j], after.m[i][j], 1e-5f);
  // The ball turns; detaching keeps whatever world rotation the skier has then.
  ball.setEuler({0, 0, 73 + 90});
  o.setParent(nullptr);
  EXPECT_NEAR(std::fabs(o.euler().y), 180.0f, 1e-3f);
  EXPECT_NEAR(o.euler().z, 20 - 90, 1e-3f);
}

TEST(EulerReadBack, IsExactAfterReparentingUnderARotatedParent) {
  // The skier is put on a turning lift and taken off again; the game then
  // compares its Y with 180 and its Z with what it set, bit for bit.
  Engine engine;
  SceneObject& lift = engine.createObject("lift");
  lift.setEuler({0, 0, 73});
  SceneObject& tilted = engine.createObject("tilted", &lift);
  tilted.setEuler({25, 180, -41});  // a rotated chain two links deep
  SceneObject& o = engine.createObject("o");

  for (SceneObject* holder : {&lift, &tilted}) {
    for (float z : {7.3f, 15.0f, -12.5f, 0.1f, 10.0005f}) {
      SCOPED_TRACE(holder->name() + " z=" + std::to_string(z));
      o.setParent(nullptr);
      o.setEuler({0, 180, z});
      o.setParent(holder);  // keeps the world rotation
      EXPECT_EQ(o.euler().y, 180.0f);
      EXPECT_EQ(o.euler().z, z);
      EXPECT_EQ(o.euler().x, 0.0f);

      o.setEuler({0, 180, z});  // set directly under the rotated holder
      EXPECT_EQ(o.euler().y, 180.0f);
      EXPECT_EQ(o.euler().z, z);

      o.setParent(nullptr);
      EXPECT_EQ(o.euler().y, 180.0f);
      EXPECT_EQ(o.euler().z, z);
      EXPECT_EQ(o.localEuler().z, z);
    }
  }
}

TEST(EulerReadBack, DecomposesOnceTheWorldRotationChanges) {
  // A kept angle must not outlive a turn of the parent or a local write.
  Engine engine;
  SceneObject& lift = engine.createObject("lift");
  lift.setEuler({0, 0, 73});
  SceneObject& o = engine.createObject("o", &lift);
  o.setEuler({0, 180, 20});
  lift.setEuler({0, 0, 73 + 90});
  EXPECT_NEAR(o.euler().z, 20 - 90, 1e-3f);
  o.setEuler({0, 180, 20});
  o.setLocalEuler({0, 0, 10});
  EXPECT_NEAR(o.euler().y, 0, 1e-3f);
  EXPECT_NEAR(o.euler().z, 173, 1e-3f);
}

TEST(Euler, DecompositionSnapsOnlyRoundingNoiseToWholeDegrees) {
  for (float z : {10.0005f, 10.00005f, -44.9995f}) {
    const Vec3 e = Mat3::fromEuler({0, 0, z}).toEuler();
    EXPECT_NEAR(e.z, z, 2e-5f);
    EXPECT_NE(e.z, std::round(z)) << z;
  }
  EXPECT_EQ(Mat3::fromEuler({0, 0, 30}).toEuler().z, 30.0f);
  EXPECT_EQ(Mat3::fromEuler({0, 180, 15}).toEuler().y, 180.0f);
}

TEST(Reparenting, KeepsWorldPositionRotationAndScale) {
  Engine engine;
  SceneObject& parent = engine.createObject("p");
  parent.setPosition({10, 5, 0});
  parent.setEuler({0, 0, 90});
  parent.setLocalScale({2, -1, 1});
  SceneObject& o = engine.createObject("o");
  o.setPosition({1, 2, 0});
  o.setEuler({0, 0, 30});
  o.setLocalScale({3, 3, 1});

  o.setParent(&parent);
  expectNear(o.position(), {1, 2, 0}, 1e-4f);
  const Vec3 ls = o.lossyScale();
  EXPECT_NEAR(std::fabs(ls.x), 3, 1e-5f);
  EXPECT_NEAR(std::fabs(ls.y), 3, 1e-5f);

  parent.setPosition({20, 5, 0});  // children ride along
  expectNear(o.position(), {11, 2, 0}, 1e-4f);

  o.setParent(nullptr);
  expectNear(o.position(), {11, 2, 0}, 1e-4f);
  expectNear(o.localPosition(), {11, 2, 0}, 1e-4f);
}

TEST(Reparenting, RefusesCycles) {
  Engine engine;
  SceneObject& a = engine.createObject("a");
  SceneObject& b = engine.createObject("b", &a);
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST(Translate, MovesAlongOwnAxesByAWorldDistanceThatScaleDoesNotChange) {
  Engine engine;
  SceneObject& parent = engine.createObject("p");
  parent.setLocalScale({0.5f, 0.5f, 1});
  SceneObject& o = engine.createObject("o", &parent);
  o.setLocalScale({4, 4, 1});
  o.setEuler({0, 180, 15});
  const Vec3 start = o.position();
  o.translate({-2, 0, 0});
  const Vec3 moved = o.position() - start;
  EXPECT_NEAR(moved.x, 2 * c(15), kEps);
  EXPECT_NEAR(moved.y, -2 * s(15), kEps);
  EXPECT_NEAR(moved.length(), 2, kEps);
}

// Under a mirrored parent the object's own axes are mirrored too, and a step
// along them must go where they point: a skier inside a flipped rig rides the
// way it faces. Uniform scale changes nothing but must not stretch the step.
struct MirroredTranslateCase {
  Vec2 parentScale;
  Vec3 euler;  // the object's local rotation
};

void PrintTo(const MirroredTranslateCase& k, std::ostream* os) {
  *os << "parent scale (" << k.parentScale.x << ", " << k.parentScale.y << "), euler ";
  print(k.euler, os);
}

class TranslateUnderParent : public ::testing::TestWithParam<MirroredTranslateCase> {};

TEST_P(TranslateUnderParent, StepsAlongOwnAxesByWorldDistance) {
  const MirroredTranslateCase& k = GetParam();
  Engine engine;
  SceneObject& parent = engine.createObject("p");
  parent.setPosition({4, -3, 0});
  parent.setLocalScale({k.parentScale.x, k.parentScale.y, 1});
  SceneObject& o = engine.createObject("o", &parent);
  o.setLocalPosition({0.5f, 0.25f, 0});
  o.setLocalEuler(k.euler);

  // The object's own axes in the parent's frame: Z turns them, a Y of 180
  // mirrors X. The parent's signs then flip them in the world.
  const float th = k.euler.z, flip = k.euler.y == 180 ? -1.0f : 1.0f;
  const float sx = k.parentScale.x < 0 ? -1.0f : 1.0f, sy = k.parentScale.y < 0 ? -1.0f : 1.0f;
  const Vec2 ownX{sx * flip * c(th), sy * s(th)};
  const Vec2 ownY{sx * -flip * s(th), sy * c(th)};

  Vec3 start = o.position();
  o.translate({1.5f, 0, 0});
  Vec3 step = o.position() - start;
  EXPECT_NEAR(step.x, 1.5f * ownX.x, 1e-5f);
  EXPECT_NEAR(step.y, 1.5f * ownX.y, 1e-5f);

  start = o.position();
  o.translate({0, -0.5f, 0});
  step = o.position() - start;
  EXPECT_NEAR(step.x, -0.5f * ownY.x, 1e-5f);
  EXPECT_NEAR(step.y, -0.5f * ownY.y, 1e-5f);
}

std::vector<MirroredTranslateCase> mirroredTranslateCases() {
  std::vector<MirroredTranslateCase> out;
  for (Vec2 ps : {Vec2{1, 1}, Vec2{2, 2}, Vec2{-1, 1}, Vec2{1, -1}})
    for (Vec3 e :
         {Vec3{0, 0, 0}, Vec3{0, 0, 30}, Vec3{0, 180, 30}, Vec3{0, 0, 90}, Vec3{0, 180, -60}})
      out.push_back({ps, e});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Parents, TranslateUnderParent,
                         ::testing::ValuesIn(mirroredTranslateCases()),
                         [](const ::testing::TestParamInfo<MirroredTranslateCase>& i) {
                           const Vec2 ps = i.param.parentScale;
                           const char* parent = ps.x < 0    ? "MirrorX"
                                                : ps.y < 0  ? "MirrorY"
                                                : ps.x == 1 ? "Plain"
                                                            : "Scaled";
                           return parent + ("_" + eulerName(i.param.euler));
                         });

TEST(WorldPosition, FollowsParentRotationAndMirroring) {
  Engine engine;
  SceneObject& p = engine.createObject("p");
  p.setPosition({1, 1, 0});
  p.setEuler({0, 180, 0});  // mirrors x
  SceneObject& o = engine.createObject("o", &p);
  o.setLocalPosition({2, 3, 0});
  expectNear(o.position(), {-1, 4, 0});
  o.setPosition({5, 5, 0});
  expectNear(o.localPosition(), {-4, 4, 0});
}

TEST(Euler, ZThenXThenYOrder) {
  // A rotation about X tilts what Z already turned: the effect axis case.
  const Mat3 r = Mat3::fromEuler({90, 0, 90});
  // Z 90 takes +X to +Y; X 90 then takes +Y to +Z.
  const Vec3 v = r * Vec3{1, 0, 0};
  EXPECT_NEAR(v.x, 0, kEps);
  EXPECT_NEAR(v.y, 0, kEps);
  EXPECT_NEAR(v.z, 1, kEps);
  // Round trip through the decomposition.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-40, 170, -5}, Vec3{0, 180, 15}, Vec3{-80, -90, 90}}) {
    const Mat3 m = Mat3::fromEuler(e);
    const Mat3 back = Mat3::fromEuler(m.toEuler());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.m[i][j], back.m[i][j], 1e-4f);
  }
}

// Objects under colliders report their moves to the trigger world; writing
// back the value an object already has is no move, so a game that keeps
// objects standing (and setting themselves in place) doesn't pay for them.
TEST(TrackedMoves, OnlyWritesThatChangeTheTransformAreQueued) {
  Engine e;
  SceneObject& parent = e.createObject("parent");
  SceneObject& o = e.createObject("o", &parent);
  parent.setEuler({0, 0, 30});
  o.setLocalPosition({1, 2, 0});
  o.setEuler({0, 180, 10});
  o.setLocalScale({2, 2, 1});
  e.track(o, 1);
  auto moved = [&] {
    std::vector<std::string> names;
    e.takeMoved([&](const SceneObject& m) { names.push_back(m.name()); });
    return names;
  };
  (void)moved();
  o.setLocalPosition(o.localPosition());
  o.setLocalEuler(o.localEuler());
  o.setLocalScale(o.localScale());
  o.setPosition(o.position());
  o.translate({0, 0, 0});
  EXPECT_TRUE(moved().empty()) << "nothing changed";
  const std::vector<std::string> once = {"o"};
  o.translate({0.5f, 0, 0});
  EXPECT_EQ(moved(), once);
  o.setLocalScale({2, 3, 1});
  EXPECT_EQ(moved(), once);
  o.setEuler({0, 0, 45});
  EXPECT_EQ(moved(), once);
  parent.setLocalPosition({3, 0, 0});
  EXPECT_EQ(moved(), (std::vector<std::string>{"parent"})) << "a move above counts";
}

}  // namespace
}  // namespace fl
