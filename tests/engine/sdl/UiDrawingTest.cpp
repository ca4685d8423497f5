// The UI canvas on a headless screen: anchored images on two screen shapes,
// labels with their outline, a canvas that keeps its place while the camera
// moves, and a parent's scale reaching its children.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SdlFixture.h"
#include "engine/core/BoundedFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/Frontend.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl::test {
namespace {

bool isRed(Rgb c) {
  return c.r > 180 && c.g < 70 && c.b < 70;
}
bool isGreen(Rgb c) {
  return c.g > 180 && c.r < 70 && c.b < 70;
}
bool isWhite(Rgb c) {
  return c.r > 220 && c.g > 220 && c.b > 220;
}

class UiDrawing : public HeadlessScreen {
 protected:
  SceneObject& canvas() {
    if (!canvas_) {
      canvas_ = &engine.createObject("canvas");
      canvas_->addComponent<Canvas>();
    }
    return *canvas_;
  }
  SceneObject& element(Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& o = engine.createObject("element", &canvas());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
  }
  SceneObject* canvas_ = nullptr;
};

TEST_F(UiDrawing, ImagesHonourTheirAnchorsOnTwoScreenShapes) {
  // 200x200 canvas units pinned to the top-right corner, 20 units in; and one
  // pinned to the bottom-left. At both sizes a canvas unit is half a pixel.
  element({1, 1}, {1, 1}, {-20, -20}, {200, 200}).addComponent<Image>().sprite.name =
      "test_quadrants";
  element({0, 0}, {0, 0}, {0, 0}, {200, 200}).addComponent<Image>().sprite.name = "test_quadrants";
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{540, 960}, Case{720, 960}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    open(c.w, c.h);
    frame();
    const int right = c.w - 10, top = 10;  // 20 canvas units = 10 pixels
    EXPECT_TRUE(near(at(right - 75, top + 25), kRed));
    EXPECT_TRUE(near(at(right - 25, top + 25), kGreen));
    EXPECT_TRUE(near(at(right - 25, top + 75), kYellow));
    EXPECT_TRUE(near(at(right + 5, top + 50), kBlack)) << "the margin stays empty";
    EXPECT_TRUE(near(at(25, c.h - 25), kBlue)) << "bottom-left corner";
    EXPECT_TRUE(near(at(75, c.h - 75), kGreen));
    EXPECT_TRUE(near(at(105, c.h - 50), kBlack)) << "it is 100 pixels wide";
  }
}

// A landscape screen frames the canvas in a middle column (here 300 pixels
// from x 250, 1200x1600 units, so a unit is 0.25 pixels): an element pinned
// to the canvas's corner sits at the column's corner, and a backdrop as wide
// as the canvas (a dimmer, a bar) reaches the screen's edges.
TEST_F(UiDrawing, AFramedCanvasIsDrawnInTheMiddleColumnAndItsBackdropsReachTheEdges) {
  auto& backdrop = engine.createObject("backdrop", &canvas());
  auto& rt = backdrop.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 200};  // the bottom 50 pixels
  backdrop.addComponent<Image>().sprite.name = "test_quadrants";
  element({0, 1}, {0, 1}, {0, 0}, {200, 200}).addComponent<Image>().sprite.name = "test_quadrants";
  open(800, 400);
  frame();
  EXPECT_TRUE(near(at(250 + 12, 12), kRed)) << "the column's top-left corner";
  EXPECT_TRUE(near(at(250 + 38, 38), kYellow));
  EXPECT_TRUE(near(at(240, 25), kBlack)) << "left of the column is the world's";
  EXPECT_TRUE(near(at(5, 400 - 40), kRed)) << "the backdrop, stretched across the screen";
  EXPECT_TRUE(near(at(795, 400 - 10), kYellow));
}

TEST_F(UiDrawing, CanvasKeepsItsPlaceWhileTheCameraMovesAndZooms) {
  element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}).addComponent<Image>().sprite.name =
      "test_quadrants";
  frame();  // 200x400: a canvas unit is 200/1080 of a pixel
  const auto still = pixels;
  cameraObject->setLocalPosition({3, -2, 0});
  camera->orthographicSize = 7;
  frame();
  EXPECT_EQ(still, pixels);
  EXPECT_TRUE(near(at(100 - 9, 200 - 9), kRed));

  // The same camera move does move the world: a sprite one unit above the
  // camera (100 pixels up) shows elsewhere, while the image stays.
  auto& world = engine.createObject("sprite");
  world.setLocalPosition({0, 1, 0});
  world.addComponent<SpriteRenderer>().sprite.name = "test_quadrants";
  cameraObject->setLocalPosition({0, 0, 0});
  camera->orthographicSize = 2;
  frame();
  EXPECT_TRUE(near(at(75, 75), kRed)) << "the sprite's top-left quadrant";
  EXPECT_TRUE(near(at(100 - 9, 200 - 9), kRed)) << "the image, as before";
  cameraObject->setLocalPosition({3, -2, 0});
  camera->orthographicSize = 7;
  frame();
  EXPECT_TRUE(near(at(75, 75), kBlack)) << "the sprite has left its old place";
  // 400/14 pixels per unit: its centre is now 3 units left of and 3 above
  // the camera, about (14, 114); its red quadrant lies up and to the left.
  EXPECT_TRUE(near(at(8, 108), kRed));
  EXPECT_TRUE(near(at(100 - 9, 200 - 9), kRed)) << "the image has not moved";
  EXPECT_TRUE(near(at(100 + 9, 200 + 9), kYellow));
}

TEST_F(UiDrawing, ParentScaleShrinksItsImagesAndLabels) {
  open(540, 960);  // half a pixel per canvas unit
  // A 400x400 panel at the centre: its image child pinned to the panel's
  // top-right quarter, and a label filling it.
  auto& panel = element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto& img = engine.createObject("image", &panel);
  auto& irt = img.addComponent<RectTransform>();
  irt.anchorMin = irt.anchorMax = {1, 1};
  irt.pivot = {1, 1};
  irt.sizeDelta = {200, 200};
  img.addComponent<Image>().sprite.name = "test_quadrants";
  auto& label = engine.createObject("label", &panel);
  auto& lrt = label.addComponent<RectTransform>();
  lrt.anchorMin = {0, 0};
  lrt.anchorMax = {1, 0.5f};
  lrt.sizeDelta = {0, 0};
  auto& t = label.addComponent<Text>();
  t.setText("WW");
  t.setFontSize(150);

  frame();  // unscaled: the panel covers 170..370 x 380..580, the image its top-right quarter
  EXPECT_TRUE(near(at(295, 405), kRed));
  EXPECT_TRUE(near(at(345, 455), kYellow));
  const int whiteAtFull = count(0, 0, 540, 960, isWhite);
  ASSERT_GT(whiteAtFull, 500);

  panel.setLocalScale({0.5f, 0.5f, 1});
  frame();  // the panel now covers 220..320 x 430..530, the image 270..320 x 430..480
  EXPECT_TRUE(near(at(345, 455), kBlack)) << "nothing left where the big image was";
  EXPECT_TRUE(near(at(282, 442), kRed));
  EXPECT_TRUE(near(at(308, 442), kGreen));
  EXPECT_TRUE(near(at(308, 468), kYellow));
  EXPECT_TRUE(near(at(265, 455), kBlack)) << "the image sits in the shrunken panel's corner";
  const int white = count(0, 0, 540, 960, isWhite);
  EXPECT_GT(white, whiteAtFull / 8) << "the label is still drawn";
  EXPECT_LT(white, whiteAtFull / 2) << "and shrinks with its panel";
  EXPECT_EQ(count(0, 0, 540, 960, isWhite) - count(220, 430, 320, 530, isWhite), 0)
      << "no letter spills out of the panel";
}

TEST_F(UiDrawing, UiIsDrawnOverTheWorld) {
  auto& world = engine.createObject("sprite");
  world.setLocalPosition({0.5f, 0.5f, 0});  // its blue quadrant covers the screen centre
  auto& s = world.addComponent<SpriteRenderer>();
  s.sprite.name = "test_quadrants";
  s.sortingLayer = 100;
  element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}).addComponent<Image>().sprite.name =
      "test_quadrants";
  frame();
  EXPECT_TRUE(near(at(100 + 9, 200 - 9), kGreen)) << "the image's quadrant, not the sprite's";
  EXPECT_TRUE(near(at(100 + 30, 200 - 5), kBlue)) << "the sprite around it";
}

TEST_F(UiDrawing, LabelShowsItsTextWithItsOutlineColour) {
  open(540, 960);  // half a pixel per canvas unit
  auto& o = element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300});
  auto& t = o.addComponent<Text>();
  t.setText("GIFT 12");
  t.setFontSize(160);
  t.setColor({1, 1, 1, 1});
  t.setOutlineColor({1, 0, 0, 1});
  t.setOutlineWidth(8);
  frame();
  // The label's box: 500x150 pixels around the centre.
  const int x0 = 20, y0 = 405, x1 = 520, y1 = 555;
  const int white = count(x0, y0, x1, y1, isWhite);
  const int red = count(x0, y0, x1, y1, isRed);
  EXPECT_GT(white, 2000) << "the letters' fill";
  EXPECT_GT(red, 1000) << "the outline";
  EXPECT_EQ(count(0, 0, 540, y0, isWhite) + count(0, y1, 540, 960, isWhite), 0)
      << "nothing outside the box";
  // Outline pixels hug the letters: every red run touches white within the
  // outline's width (4 px here) somewhere.
  int redNextToWhite = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0 + 5; x < x1 - 5; ++x)
      if (isRed(at(x, y)))
        for (int d = 1; d <= 5; ++d)
          if (isWhite(at(x + d, y)) || isWhite(at(x - d, y))) {
            ++redNextToWhite;
            break;
          }
  EXPECT_GT(redNextToWhite, red / 3);

  t.setOutlineColor({0, 1, 0, 1});  // run-time colour change
  frame();
  EXPECT_EQ(count(x0, y0, x1, y1, isRed), 0);
  EXPECT_GT(count(x0, y0, x1, y1, isGreen), 1000);
}

TEST_F(UiDrawing, ALabelTooBigForItsBoxIsDrawnSmallerInsideIt) {
  open(540, 960);
  // 600x100 canvas units: 300x50 pixels around the centre.
  auto& t = element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}).addComponent<Text>();
  t.setText("the other way down the slope.");
  t.setFontSize(90);  // about twice too wide and a little too tall at this size
  t.setColor({1, 1, 1, 1});
  frame();
  const int x0 = 120, y0 = 455, x1 = 420, y1 = 505;
  EXPECT_GT(count(x0, y0, x1, y1, isWhite), 500) << "the text is drawn";
  EXPECT_EQ(count(0, 0, 540, y0, isWhite) + count(0, y1, 540, 960, isWhite) +
                count(0, y0, x0, y1, isWhite) + count(x1, y0, 540, y1, isWhite),
            0)
      << "and nothing of it outside its box";
}

TEST_F(UiDrawing, LabelAlignmentPlacesTheTextInItsBox) {
  open(540, 960);
  auto& t = element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200}).addComponent<Text>();
  t.setText("AB");
  t.setFontSize(120);
  struct Case {
    TextAlign align;
    int left, right;  // columns of the box (pixels) where white must / must not be
  };
  const Case cases[] = {{TextAlign::Left, 20, 400}, {TextAlign::Right, 400, 20}};
  for (const auto& c : cases) {
    t.setAlign(c.align);
    frame();
    const int inLeft = count(20, 430, 140, 530, isWhite);
    const int inRight = count(400, 430, 520, 530, isWhite);
    if (c.align == TextAlign::Left) {
      EXPECT_GT(inLeft, 200);
      EXPECT_EQ(inRight, 0);
    } else {
      EXPECT_EQ(inLeft, 0);
      EXPECT_GT(inRight, 200);
    }
  }
}

TEST(LabelTexture, IsRebuiltOnlyWhenTheLabelChanges) {
  Engine engine;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    SceneDrawer drawer(renderer, std::string(FROSTLINE_CONTENT_DIR) + "/art",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(drawer.ok()) << drawer.error();
    engine.ui().setScreenSize(270, 480);
    auto& root = engine.createObject("canvas");
    root.addComponent<Canvas>();
    auto& label = engine.createObject("label", &root);
    label.addComponent<RectTransform>().sizeDelta = {800, 200};
    auto& t = label.addComponent<Text>();
    t.setText("0");
    drawer.draw(engine);
    drawer.draw(engine);
    EXPECT_EQ(drawer.text().builds(), 1u) << "an unchanged label keeps its texture";
    t.setText("0");
    drawer.draw(engine);
    EXPECT_EQ(drawer.text().builds(), 1u) << "setting the same text changes nothing";
    t.setText("1");
    drawer.draw(engine);
    EXPECT_EQ(drawer.text().builds(), 2u);
    t.setOutlineColor({1, 0, 0, 1});
    t.setOutlineWidth(4);
    drawer.draw(engine);
    EXPECT_EQ(drawer.text().builds(), 3u) << "a style change rebuilds it too";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A picture is shown from a file outside the content (the screenshot just
// shared, in a cache folder others may write to). Only a regular file
// holding a PNG of a sensible size is decoded; anything else draws nothing,
// at once: a FIFO is never waited on, a device never read, and a header
// claiming a huge picture is refused before anything is allocated for it.
TEST_F(UiDrawing, APictureIsDrawnOnlyFromAPngFileWithinItsBounds) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("pictures-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string red = (dir / "red.png").string();
  std::vector<std::uint8_t> reds(4 * 4 * 3, 0);
  for (std::size_t i = 0; i < reds.size(); i += 3) reds[i] = 255;
  ASSERT_TRUE(writeRgbPng(red, reds, 4, 4));
  std::string png;
  {
    std::ifstream in(red, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(png.size(), 24u);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
    return (dir / name).string();
  };
  // The header says 100000 x 100000, with the checksum to match, so a
  // decoder that trusted it would ask for 40 GB.
  std::string huge = png;
  for (int at : {16, 20})
    huge[at] = 0, huge[at + 1] = 0x01, huge[at + 2] = char(0x86), huge[at + 3] = char(0xa0);
  std::uint32_t crc = 0xffffffffu;
  for (int i = 12; i < 29; ++i) {  // the chunk's type and data
    crc ^= static_cast<unsigned char>(huge[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int k = 0; k < 4; ++k) huge[29 + k] = char(crc >> (24 - 8 * k));
  const std::string fifo = (dir / "fifo.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (dir / "zero.png").string();
  fs::create_symlink("/dev/zero", zero);
  const std::string big = write("big.png", png);
  fs::resize_file(big, file_limits::kPicture + 1);

  Picture& picture =
      element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).addComponent<Picture>();
  struct Case {
    const char* what;
    std::string file;
    bool drawn;
  };
  const Case cases[] = {
      {"a PNG", red, true},
      {"a FIFO with no writer", fifo, false},
      {"a link to dev zero", zero, false},
      {"a file over the limit", big, false},
      {"a header claiming 100000 pixels a side", write("huge.png", huge), false},
      {"not a PNG", write("text.png", std::string(64, 'x')), false},
      {"a PNG cut short", write("cut.png", png.substr(0, png.size() / 2)), false},
      {"the PNG again", red, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture.setFile(c.file);
    ::alarm(20);  // a blocking open of the FIFO would otherwise hang the test run
    frame();
    ::alarm(0);
    EXPECT_EQ(near(at(100, 200), kRed), c.drawn);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fl::test
