// Trails and the camera's view, headless; and the animation hooks.
#include <gtest/gtest.h>

#include "engine/content/EngineTypes.h"
#include "engine/core/AnimProperty.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

// Checks how a trail gathers and drops points as its object moves, how a camera maps world
// positions to pixels, and how animation hooks write to a sprite. The trail tests share a fixture
// whose moveFrames() shifts the object before each 0.1 s step, so the trail sees the new position
// in that same frame. The camera and hook tests build their own engine, and the hook test
// registers the engine types before looking any up.
class Trails : public ::testing::Test {
 protected:
  TrailRenderer& trail(float time) {
    auto& o = engine.createObject("skier");
    auto& t = o.addComponent<TrailRenderer>();
    t.time = time;
    // Far below the 0.1 moved per frame in most tests, so a moving object leaves a point every
    // frame and a still one does not.
    t.minVertexDistance = 0.01f;
    return t;
  }
  void moveFrames(TrailRenderer& t, int frames, Vec3 step) {
    for (int i = 0; i < frames; ++i) {
      t.object().setLocalPosition(t.object().localPosition() + step);
      engine.step(0.1f);
    }
  }
  Engine engine;
};

TEST_F(Trails, PointsLiveForTheTrailTime) {
  auto& t = trail(0.5f);
  moveFrames(t, 20, {0.1f, 0, 0});
  EXPECT_GE(t.pointCount(), 4);
  // The range allows for rounding at the edge, where a point is exactly 0.5 s old.
  EXPECT_LE(t.pointCount(), 6) << "0.5 s of points at 0.1 s a frame";
  const double now = engine.time().time;
  for (int i = 0; i < t.pointCount(); ++i) EXPECT_LT(now - t.point(i).born, 0.5 + 1e-6);
  // Points are kept oldest first: the object moves right, so x must grow with the index.
  for (int i = 1; i < t.pointCount(); ++i)
    EXPECT_GT(t.point(i).position.x, t.point(i - 1).position.x);
}

TEST_F(Trails, ZeroTimeMeansNoTrailAndClearForgets) {
  auto& t = trail(0);
  moveFrames(t, 5, {0.1f, 0, 0});
  EXPECT_EQ(t.pointCount(), 0);
  t.time = 2;
  moveFrames(t, 5, {0.1f, 0, 0});
  // Five, not ten: the frames spent with a time of zero left nothing behind to reappear.
  EXPECT_EQ(t.pointCount(), 5);
  t.clear();
  EXPECT_EQ(t.pointCount(), 0);
}

TEST_F(Trails, StillObjectsAndPausedEmissionAddNothing) {
  auto& t = trail(10);
  moveFrames(t, 5, {});
  // The first frame places one point, and later ones never get minVertexDistance away from it.
  EXPECT_EQ(t.pointCount(), 1);
  t.emitting = false;
  // Each step is far over the minimum distance, so only the `emitting` flag holds new points back.
  // The old point stays, as 10 s outlasts the test.
  moveFrames(t, 5, {0.5f, 0, 0});
  EXPECT_EQ(t.pointCount(), 1);
}

TEST_F(Trails, ALongTrailDropsItsOldestPoints) {
  auto& t = trail(100);
  // At 0.1 s a frame the run must stay under the 100 s trail time, or points would go by age
  // instead of by the cap. That holds while kMaxPoints is below 990.
  moveFrames(t, TrailRenderer::kMaxPoints + 10, {0.1f, 0, 0});
  EXPECT_EQ(t.pointCount(), TrailRenderer::kMaxPoints);
  EXPECT_NEAR(t.point(t.pointCount() - 1).position.x, t.object().position().x, 1e-4f);
}

TEST(CameraView, SizeIsHalfTheHeightAndTheWidthFollowsTheAspect) {
  Engine engine;
  auto& o = engine.createObject("camera");
  o.setLocalPosition({2, 10, -10});
  auto& cam = o.addComponent<Camera>();
  cam.orthographicSize = 5;
  struct Case {
    int w, h;
    float visibleWidth;
  };
  // The visible height is 2 * 5 = 10, so 540x960 shows 10 * 540 / 960 = 5.625 across. Doubling
  // both sides keeps the aspect and therefore the width.
  for (const Case c : {Case{540, 960, 5.625f}, Case{1080, 1920, 5.625f}, Case{960, 960, 10}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const CameraView v = cam.view(c.w, c.h);
    EXPECT_FLOAT_EQ(v.worldSize().y, 10);
    EXPECT_FLOAT_EQ(v.worldSize().x, c.visibleWidth);
    const Vec2 centre = v.toPixel({2, 10});
    EXPECT_FLOAT_EQ(centre.x, c.w / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, c.h / 2.0f);
    // The camera sits at y 10, so 15 is the upper edge of the view and lands on pixel row 0.
    const Vec2 top = v.toPixel({2, 15});
    EXPECT_NEAR(top.y, 0, 1e-3f) << "y up in the world, down on the screen";
    const Vec2 back = v.toWorld(v.toPixel({3.5f, 7}));
    EXPECT_NEAR(back.x, 3.5f, 1e-4f);
    EXPECT_NEAR(back.y, 7, 1e-4f);
  }
}

TEST(CameraView, TheFirstActiveCameraIsMain) {
  Engine engine;
  auto& a = engine.createObject("a");
  auto& ca = a.addComponent<Camera>();
  auto& b = engine.createObject("b");
  auto& cb = b.addComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), &ca);
  // No frame is stepped before the next lookup, so main() has to follow the active state at once.
  a.setActive(false);
  EXPECT_EQ(Camera::main(engine), &cb);
}

TEST(RenderTypes, RegisterFieldsAndAnimationHooks) {
  registerEngineTypes();
  const TypeInfo* sr = TypeRegistry::global().find("SpriteRenderer");
  ASSERT_NE(sr, nullptr);
  for (const char* f : {"sprite", "color", "sortingLayer", "order", "flipX", "flipY"})
    EXPECT_NE(sr->field(f), nullptr) << f;
  const TypeInfo* ps = TypeRegistry::global().find("ParticleSystem");
  ASSERT_NE(ps, nullptr);
  EXPECT_NE(ps->op("Play"), nullptr);
  EXPECT_NE(ps->field("startColor"), nullptr);
  ASSERT_NE(TypeRegistry::global().find("Camera"), nullptr);
  ASSERT_NE(TypeRegistry::global().find("TrailRenderer"), nullptr);

  Engine engine;
  auto& o = engine.createObject("gift");
  auto& r = o.addComponent<SpriteRenderer>();
  r.sprite.name = "gift";
  const AnimProperty* sprite = findAnimProperty("sprite");
  const AnimProperty* color = findAnimProperty("color");
  ASSERT_TRUE(sprite && sprite->apply && color && color->apply);
  AnimValue v;
  v.text = "gift_open";
  sprite->apply(o, v);
  EXPECT_EQ(r.sprite.name, "gift_open");
  v.color = {1, 1, 1, 0.25f};
  color->apply(o, v);
  // 0.25 is exact in binary floating point, so plain equality is enough here and after the read
  // back.
  EXPECT_EQ(r.color.a, 0.25f);
  AnimValue back;
  ASSERT_TRUE(color->read(o, back));
  EXPECT_EQ(back.color.a, 0.25f);
}

}  // namespace
}  // namespace fl
