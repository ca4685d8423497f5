// Art files as content: a bad one is reported by name before anything runs;
// and what a headless frame looks like once written as a PNG.
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "SdlFixture.h"
#include "engine/content/ContentDB.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SvgArt.h"
#include "tests/support/ScratchFolder.h"

namespace fl::test {
namespace {

namespace fs = std::filesystem;

// Exercises SVG art and PNG output from both ends. Small files and tag strings are fed to checkArt
// and parseSvgSize to pin which are refused and what the message says, and the art folder the game
// ships goes through checkContentArt whole. The PNG half draws a frame or fills a surface with
// known colours, encodes it, loads it back through SDL_image and compares pixels. The fixture's
// scratch folder holds the SVG files one test writes.
class ArtFolder : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // checkArt opens it.
    std::ofstream(dir / (name + ".svg")) << text;
  }
  fl::test::ScratchFolder dir{"art"};
};

TEST_F(ArtFolder, ReportsTheFirstBadFileByName) {
  write(
      "good",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 20"><rect width="50" height="20"/></svg>)");
  // The rect's own width and height don't count: the size has to come from the svg tag.
  write("sizeless",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");
  write("not_svg", "this is a sketch I meant to redraw");
  write("bad_box", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 0 10"></svg>)");
  struct Case {
    const char* name;
    const char* why;  // part of the message, empty when the file is fine
  };
  // "missing" is the one name never written above, so it covers a file that isn't there.
  const Case cases[] = {{"good", ""},
                        {"missing", "missing"},
                        {"sizeless", "viewBox"},
                        {"not_svg", "not an SVG"},
                        {"bad_box", "viewBox"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // One name per call, so each bad file has to be reported by itself rather than behind an
    // earlier one.
    const bool ok = checkArt(dir.string(), {c.name}, &error);
    EXPECT_EQ(ok, *c.why == 0);
    if (*c.why) {
      EXPECT_NE(error.find(std::string(c.name) + ".svg"), std::string::npos) << error;
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
}

TEST(SvgSize, ReadsTheViewBoxOrTheSize) {
  struct Case {
    const char* svg;
    bool ok;
    Vec2 size;
  };
  // A viewBox wins over a width beside it, as the second case shows. The last refusals and
  // acceptances bracket the limit on proportions: 6400 by 100, or 64 to 1, passes and 6500 by 100
  // doesn't. 200000 by 100000 is only 2 to 1, so it is refused for its sides.
  const Case cases[] = {
      {R"(<svg viewBox="0 0 512 256">)", true, {512, 256}},
      {R"(<svg viewBox="10,10,30,40" width="1">)", true, {30, 40}},
      {R"(<svg width="64" height="32px">)", true, {64, 32}},
      {R"(<?xml version="1.0"?><svg xmlns="x"
  viewBox="0 0 8 9">)",
       true,
       {8, 9}},
      {R"(<svg width="64">)", false, {}},
      {R"(<html viewBox="0 0 1 1">)", false, {}},
      // Proportions and sides that would ask the rasteriser for gigabytes or
      // for a picture of no pixels at all.
      {R"(<svg viewBox="0 0 1 1000000">)", false, {}},
      {R"(<svg viewBox="0 0 1e-30 1">)", false, {}},
      {R"(<svg viewBox="0 0 200000 100000">)", false, {}},
      {R"(<svg viewBox="0 0 6500 100">)", false, {}},
      {R"(<svg viewBox="0 0 nan 1">)", false, {}},
      {R"(<svg width="1" height="1e9">)", false, {}},
      {R"(<svg viewBox="0 0 6400 100">)", true, {6400, 100}},
      {R"(<svg viewBox="0 0 1 1">)", true, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    Vec2 s;
    EXPECT_EQ(parseSvgSize(c.svg, s), c.ok);
    if (c.ok) {
      EXPECT_EQ(s, c.size);
    }
  }
}

TEST(ShippedArt, EveryFileRasterises) {
  ContentDB db;
  db.root = FROSTLINE_CONTENT_DIR;
  // The names come from the folder itself, so a picture that no content refers to is checked too.
  for (const auto& e : fs::directory_iterator(fs::path(db.root) / "art"))
    if (e.path().extension() == ".svg") db.sprites.push_back(e.path().stem().string());
  // With no names the check below would have nothing to fail on.
  ASSERT_FALSE(db.sprites.empty());
  std::string error;
  EXPECT_TRUE(checkContentArt(db, &error)) << error;
}

class Screenshot : public HeadlessScreen {};

TEST_F(Screenshot, WritesThePixelsOfTheFrameAsPng) {
  auto& r = engine.createObject("quad").addComponent<SpriteRenderer>();
  r.sprite.name = "test_quadrants";
  // The sprite has to be drawn before the screenshot is taken.
  frame();
  const fl::test::ScratchFolder dir{"screenshot"};
  const fs::path path = dir / "screenshot.png";
  ASSERT_TRUE(frontend->screenshot(path.string()));
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 200);
  EXPECT_EQ(rgb->h, 400);
  auto px = [&](int x, int y) {
    // RGB24 is three bytes in the order red, green, blue; pitch, not width times 3, steps a row
    // because rows may be padded.
    const auto* p = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  // The frame's centre is (100, 200): these two points lie 25 pixels up-left and down-right of it,
  // in opposite quadrants, and (10, 10) is out in the corner.
  EXPECT_TRUE(near(px(75, 175), kRed));
  EXPECT_TRUE(near(px(125, 225), kYellow));
  EXPECT_TRUE(near(px(10, 10), kBlack));
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(png);
  fs::remove(path);
}

// Every picture the program writes goes through one encoder: whatever the
// surface's layout, padding or alpha, a reader gets its pixels back exactly.
TEST(PngWriter, ASurfaceReadsBackAsItsPixels) {
  struct Case {
    const char* what;
    Uint32 format;
    int width, height;
  };
  // Thirteen RGB24 pixels take 39 bytes, which SDL pads to 40. RGB888 has four bytes a pixel but
  // no alpha.
  const Case cases[] = {{"opaque RGB, rows padded", SDL_PIXELFORMAT_RGB24, 13, 7},
                        {"ARGB with translucent pixels", SDL_PIXELFORMAT_ARGB8888, 9, 11},
                        {"one pixel", SDL_PIXELFORMAT_RGB888, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
    ASSERT_NE(s, nullptr);
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(c.format);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const SDL_Rect px{x, y, 1, 1};
        // No channel wraps at these sizes: the largest is 230, from y = 10. In the ARGB case pixel
        // (0, 0) has alpha 0 and blue 7, so colour under full transparency must survive as well.
        SDL_FillRect(s, &px,
                     SDL_MapRGBA(s->format, Uint8(x * 19), Uint8(y * 23), Uint8(x * y + 7),
                                 alpha ? Uint8(x * 27 + y) : 255));
      }
    std::string bytes;
    ASSERT_TRUE(encodePng(s, bytes));
    // SDL reads the string in place, so bytes must outlive the load; the 1 below has the loader
    // close rw.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* back = IMG_LoadTyped_RW(rw, 1, "PNG");
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(back->format->format), alpha) << "alpha only where it was";
    // Both sides become RGBA bytes, so differing layouts compare equal when their pixels do.
    SDL_Surface* want = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* got = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(got->w, c.width);
    ASSERT_EQ(got->h, c.height);
    int wrong = 0;
    // Row by row over width times 4 bytes, which leaves any padding out of the comparison.
    for (int y = 0; y < c.height; ++y)
      wrong += std::memcmp(static_cast<Uint8*>(want->pixels) + y * want->pitch,
                           static_cast<Uint8*>(got->pixels) + y * got->pitch,
                           std::size_t(c.width) * 4) != 0;
    EXPECT_EQ(wrong, 0) << "rows differing";
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
  }
}

}  // namespace
}  // namespace fl::test
