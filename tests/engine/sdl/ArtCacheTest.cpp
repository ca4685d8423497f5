// The art cache between frames: held to its byte budget without dropping
// what the frame draws, giving back the same pixels for a size it dropped,
// and, with a worker, never making a frame wait for a new size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/sdl/SvgArt.h"

namespace fl::test {
namespace {

const std::string kArt = std::string(FROSTLINE_TEST_DIR) + "/engine/sdl/art";
constexpr const char* kCard = "test_quadrants";

SvgArt cpuArt() {
  return SvgArt(nullptr, kArt, true);
}

TEST(ArtCache, StaysWithinItsBudgetKeepingTheFramesOwnSizes) {
  SvgArt art(nullptr, kArt, true);
  art.setBudget(50 * 1024);
  // A sprite growing frame by frame, as a panel popping in does: each frame
  // asks for a new exact size and the one before is no longer drawn.
  const SvgArt::Texture *last = nullptr, *held = nullptr;
  for (int w = 100; w < 200; w += 4) {
    art.beginFrame();
    held = art.get(kCard, 40);  // drawn in every frame
    last = art.get(kCard, float(w));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_NEAR(last->width, w, 1) << "its own size, not a bucket's";
    art.endFrame();
    EXPECT_LE(art.bytes(), std::size_t(50 * 1024) + std::size_t(w) * (w + 1) * 4 + 40 * 41 * 4)
        << "at width " << w;
  }
  // Both of the last frame's sizes survived its eviction.
  art.beginFrame();
  const std::uint64_t before = art.madeInFrames();
  EXPECT_EQ(art.get(kCard, 40), held);
  EXPECT_EQ(art.get(kCard, 196), last);
  EXPECT_EQ(art.madeInFrames(), before) << "nothing made again";
}

TEST(ArtCache, ASizeMadeAgainAfterEvictionIsTheSame) {
  SvgArt art(nullptr, kArt, true);
  art.beginFrame();
  const Raster first = art.get(kCard, 77, true)->raster;
  art.endFrame();
  art.setBudget(0);
  art.beginFrame();
  const SvgArt::Texture* small = art.get(kCard, 30);  // the frame draws only this: the 77 goes
  art.endFrame();
  EXPECT_EQ(art.bytes(), small->bytes());
  art.beginFrame();
  const Raster again = art.get(kCard, 77, true)->raster;
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.pixels, first.pixels);
  EXPECT_EQ(art.madeInFrames(), 3u);
}

// Waits, between frames as a window's loop would, for the worker's size.
const SvgArt::Texture* drawUntil(SvgArt& art, float width, int want) {
  for (int frame = 0; frame < 400; ++frame) {
    art.beginFrame();
    const SvgArt::Texture* t = art.get(kCard, width);
    art.endFrame();
    if (t && std::abs(t->width - want) <= 1) return t;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

TEST(ArtCache, AWorkerMakesNewSizesWhileFramesDrawTheNearest) {
  SvgArt art(nullptr, kArt, true);
  art.setBackground(true);
  art.beginFrame();
  EXPECT_EQ(art.get(kCard, 64), nullptr) << "no size yet: left out rather than waited for";
  EXPECT_EQ(art.notReady(), 1u);
  ASSERT_NE(drawUntil(art, 64, 64), nullptr);
  // A second size: the frames meanwhile draw the 64, never nothing.
  art.beginFrame();
  const SvgArt::Texture* meanwhile = art.get(kCard, 90);
  ASSERT_NE(meanwhile, nullptr);
  EXPECT_LE(meanwhile->width, 65);
  art.endFrame();
  const SvgArt::Texture* made = drawUntil(art, 90, 90);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(art.madeInFrames(), 0u) << "no frame made art itself";
  EXPECT_EQ(art.madeOnWorker(), 2u);
  // The worker's raster is the one a frame would have made.
  SvgArt direct = cpuArt();
  EXPECT_EQ(made->raster.pixels, direct.get(kCard, 90)->raster.pixels);
}

TEST(ArtCache, WarmingMakesTheSizeOutsideAnyFrame) {
  SvgArt art(nullptr, kArt, true);
  art.setBackground(true);
  art.warm(kCard, 50, true);
  art.beginFrame();
  const SvgArt::Texture* t = art.get(kCard, 50, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(art.madeInFrames(), 0u);
  EXPECT_EQ(art.notReady(), 0u);
}

}  // namespace
}  // namespace fl::test
