// World sprites on a headless screen: where they land, which way they face,
// and which one is on top.
#include "SdlFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace fl::test {
namespace {

// Draws a four-coloured square through a headless camera and reads pixels back, so a wrong place,
// mirror, turn or order shows up as the wrong colour. Tests set up a scene, call frame(), then
// look at the result, and a change to a sprite or the camera shows only after another frame(). The
// expected coordinates rest on a 200x400 screen with 100 pixels to the unit, unless a test changes
// the camera.
class SpriteDrawing : public HeadlessScreen {
 protected:
  SpriteRenderer& quad(Vec3 pos, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
    auto& o = engine.createObject("quad");
    o.setLocalPosition(pos);
    o.setLocalEuler(euler);
    o.setLocalScale(scale);
    auto& r = o.addComponent<SpriteRenderer>();
    r.sprite.name = "test_quadrants";
    return r;
  }
  // The four quadrant colours seen around a pixel centre, 25 px in.
  void expectQuadrants(int cx, int cy, Rgb tl, Rgb tr, Rgb bl, Rgb br, const char* what) {
    // Checks in here report this helper's lines, so the trace is what tells which case failed.
    SCOPED_TRACE(what);
    auto check = [&](int x, int y, Rgb want) {
      const Rgb c = at(x, y);
      EXPECT_TRUE(near(c, want)) << "at (" << x << ", " << y << "): " << c.r << " " << c.g << " "
                                 << c.b << ", want " << want.r << " " << want.g << " " << want.b;
    };
    // The square is 100 pixels wide, so 25 pixels out is the middle of a 50-pixel quadrant, clear
    // of its edges. At another camera size these offsets no longer fit.
    check(cx - 25, cy - 25, tl);
    check(cx + 25, cy - 25, tr);
    check(cx - 25, cy + 25, bl);
    check(cx + 25, cy + 25, br);
  }
};

TEST_F(SpriteDrawing, LandsOnThePixelsOfItsWorldPosition) {
  quad({0.5f, -1, 0});
  frame();
  // x 0.5 -> 100 + 50; y -1 -> 200 + 100. One unit is 100 pixels.
  expectQuadrants(150, 300, kRed, kGreen, kBlue, kYellow, "placed");
  // The square covers 100..200 x 250..350, so both probes lie 5 pixels outside it.
  EXPECT_TRUE(near(at(150, 245), kBlack)) << "nothing above its top edge";
  EXPECT_TRUE(near(at(95, 300), kBlack)) << "nothing left of its left edge";
}

TEST_F(SpriteDrawing, FollowsTheCameraAndItsSize) {
  quad({1, 1, 0});
  // With the camera on the sprite's own position, the sprite lands at the screen centre (100,
  // 200).
  cameraObject->setLocalPosition({1, 1, 0});
  camera->orthographicSize = 4;  // 50 pixels per unit
  frame();
  EXPECT_TRUE(near(at(100 - 12, 200 - 12), kRed));
  EXPECT_TRUE(near(at(100 + 12, 200 + 12), kYellow));
  EXPECT_TRUE(near(at(100 + 30, 200), kBlack)) << "half a unit is 25 pixels now";
}

TEST_F(SpriteDrawing, MirrorsAndRotatesTheRightWay) {
  struct Case {
    const char* what;
    Vec3 euler, scale;
    bool flipX, flipY;
    Rgb tl, tr, bl, br;
  };
  // The last case pins the order of the turns: Z 90 gives green, yellow over red, blue, and the
  // heading then swaps left and right. Mirroring first would give red, blue over green, yellow.
  const Case cases[] = {
      {"negative x scale", {}, {-1, 1, 1}, false, false, kGreen, kRed, kYellow, kBlue},
      {"negative y scale", {}, {1, -1, 1}, false, false, kBlue, kYellow, kRed, kGreen},
      {"heading turned (Y 180)",
       {0, 180, 0},
       {1, 1, 1},
       false,
       false,
       kGreen,
       kRed,
       kYellow,
       kBlue},
      {"flipX", {}, {1, 1, 1}, true, false, kGreen, kRed, kYellow, kBlue},
      {"flipY", {}, {1, 1, 1}, false, true, kBlue, kYellow, kRed, kGreen},
      // Counter-clockwise, as world angles go: the top-left corner goes down.
      {"Z 90", {0, 0, 90}, {1, 1, 1}, false, false, kGreen, kYellow, kRed, kBlue},
      {"Z -90", {0, 0, -90}, {1, 1, 1}, false, false, kBlue, kRed, kYellow, kGreen},
      {"Z 180", {0, 0, 180}, {1, 1, 1}, false, false, kYellow, kBlue, kGreen, kRed},
      {"turned Z 90, then heading turned",
       {0, 180, 90},
       {1, 1, 1},
       false,
       false,
       kYellow,
       kGreen,
       kBlue,
       kRed},
  };
  for (const auto& c : cases) {
    auto& r = quad({0, 0, 0}, c.euler, c.scale);
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    frame();
    expectQuadrants(100, 200, c.tl, c.tr, c.bl, c.br, c.what);
    // Each case draws at the same spot, so the old sprite must go before the next one is checked.
    engine.destroyImmediate(r.object());
  }
}

TEST_F(SpriteDrawing, SortsByLayerThenOrderThenCreation) {
  struct Case {
    const char* what;
    int layerA, orderA, layerB, orderB;
    bool aOnTop;
  };
  const Case cases[] = {
      {"higher order on top", 0, 1, 0, 0, true},
      {"lower order below", 0, 0, 0, 1, false},
      {"layer beats order", 1, -5, 0, 9, true},
      {"ties keep creation order", 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& a = quad({0, 0, 0});
    // Both sprites cover the same pixels, so (75, 175) is red when a is on top and yellow when b
    // is.
    auto& b = quad({0, 0, 0}, {0, 0, 180});  // turned, so its top-left is yellow
    a.sortingLayer = c.layerA;
    a.order = c.orderA;
    b.sortingLayer = c.layerB;
    b.order = c.orderB;
    frame();
    EXPECT_TRUE(near(at(75, 175), c.aOnTop ? kRed : kYellow));
    engine.destroyImmediate(a.object());
    engine.destroyImmediate(b.object());
  }
}

TEST_F(SpriteDrawing, TintsAndFades) {
  auto& r = quad({0, 0, 0});
  r.color = {1, 0, 1, 1};  // yellow loses its green
  frame();
  EXPECT_TRUE(near(at(125, 225), kRed));
  r.color = {1, 1, 1, 0.5f};
  frame();
  EXPECT_TRUE(near(at(75, 175), Rgb{128, 0, 0})) << "half of red over black";
}

TEST_F(SpriteDrawing, BackgroundTilesScrollWithTheCamera) {
  camera->background.name = "slope_bg";
  frame();
  // A copy, because the next frame() changes pixels.
  const auto first = pixels;
  EXPECT_GT(count(0, 0, width, height, [](Rgb c) { return c.r > 200 && c.b > 220; }),
            width * height / 2)
      << "the slope covers the screen in snow";
  // 37 pixels, well short of the 512-pixel tile, so the picture cannot line up with itself.
  cameraObject->setLocalPosition({0.37f, 0, 0});
  frame();
  EXPECT_NE(first, pixels) << "moving the camera moves the slope";
  cameraObject->setLocalPosition({5.12f, 0, 0});  // exactly one tile across
  frame();
  int differing = 0;
  // Differences of up to 8 are let through, and fewer than one entry in a hundred may exceed that.
  for (std::size_t i = 0; i < pixels.size(); ++i) differing += std::abs(pixels[i] - first[i]) > 8;
  EXPECT_LT(differing, int(pixels.size() / 100)) << "the tile repeats seamlessly";
}

// The play area's sides: a column of `sides` from sidesFrom outward, its
// left edge inward (mirrored on the left), then `beyond` on to the view's
// edges; the middle is left to the background.
TEST_F(SpriteDrawing, SidesAreDrawnFromTheEdgeOutwardAndMirroredOnTheLeft) {
  const Rgb red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
  camera->sides.name = "test_quadrants";
  camera->sidesFrom = 0.25f;  // columns from x 125 and 75 px, a unit (100 px) wide
  frame();
  // Rows lie on the world's grid: world y 0..1 is pixels 100..200, the top
  // half of the art (red, green) in 100..150.
  EXPECT_TRUE(near(at(150, 125), red)) << "the art's inner edge is on the edge";
  EXPECT_TRUE(near(at(50, 125), red)) << "the left side is mirrored";
  EXPECT_TRUE(near(at(100, 125), black)) << "the middle is the background's";
  camera->sidesFrom = 0;
  frame();
  EXPECT_TRUE(near(at(150, 125), black)) << "sidesFrom 0 draws no sides";

  // Zoomed out (50 px a unit): the sides' column spans pixels 112..162 on
  // the right, and the snow beyond starts where it ends.
  camera->orthographicSize = 4;
  camera->sidesFrom = 0.25f;
  camera->beyond.name = "slope_bg";
  frame();
  EXPECT_TRUE(near(at(125, 162), red));
  EXPECT_TRUE(near(at(150, 162), green)) << "the sides' art is not painted over";
  const Rgb snow = at(185, 162);
  EXPECT_TRUE(snow.r > 200 && snow.b > 220) << "the woods start past the sides' column";
  const Rgb farLeft = at(5, 162);
  EXPECT_TRUE(farLeft.r > 200 && farLeft.b > 220) << "and reach the view's edge";
}

}  // namespace
}  // namespace fl::test
