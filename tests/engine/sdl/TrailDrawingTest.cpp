// Trails are drawn among the sprites by layer and order: the skier's ribbon
// lies under its own skis, and over what is below it.
#include "SdlFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace fl::test {
namespace {

class TrailDrawing : public HeadlessScreen {
 protected:
  // A skier sprite riding from x = -1.8 to the camera's centre with a wide
  // white ribbon, past a sprite on a lower layer at x = -1.
  void ride(int trailLayer) {
    auto& below = engine.createObject("below");
    below.setLocalPosition({-1, 0, 0});
    auto& bs = below.addComponent<SpriteRenderer>();
    bs.sprite.name = "test_quadrants";
    bs.sortingLayer = -1;
    auto& skier = engine.createObject("skier");
    skier.setLocalPosition({-1.8f, 0, 0});
    skier.addComponent<SpriteRenderer>().sprite.name = "test_quadrants";
    auto& trail = skier.addComponent<TrailRenderer>();
    trail.time = 1;
    trail.width = 1.5f;
    trail.color = {1, 1, 1, 0.9f};
    trail.sortingLayer = trailLayer;
    for (int i = 0; i <= 30; ++i) {
      skier.setLocalPosition({-1.8f + 1.8f * i / 30, 0, 0});
      frame();
    }
  }
};

TEST_F(TrailDrawing, RibbonLiesUnderTheSpriteThatLeavesIt) {
  ride(0);  // the sprite's own layer and order
  // The skier covers 50..150 x 150..250 and keeps its colours over its trail.
  EXPECT_TRUE(near(at(75, 175), kRed));
  EXPECT_TRUE(near(at(125, 175), kGreen));
  EXPECT_TRUE(near(at(125, 225), kYellow));
  EXPECT_TRUE(near(at(75, 225), kBlue));
  // The lower sprite (0..50 x 150..250) is whitened by the ribbon over it.
  const Rgb under = at(25, 175);
  EXPECT_FALSE(near(under, kRed));
  EXPECT_GT(under.g, 100) << "the ribbon is drawn at all";
}

TEST_F(TrailDrawing, RibbonOnAHigherLayerCoversTheSprite) {
  ride(1);  // the ribbon ends at the skier's centre: its left half is covered
  EXPECT_FALSE(near(at(75, 175), kRed));
  EXPECT_FALSE(near(at(75, 225), kBlue));
  EXPECT_TRUE(near(at(125, 175), kGreen));
}

}  // namespace
}  // namespace fl::test
