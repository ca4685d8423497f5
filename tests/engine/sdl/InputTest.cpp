// Presses through the SDL event queue: one press is one click, whatever the
// device, and the back key is Escape.
#include <SDL.h>

#include "SdlFixture.h"
#include "engine/input/Input.h"
#include "engine/sdl/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fl::test {
namespace {

SDL_Event mouseDown(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseUp(int x, int y) {
  SDL_Event e = mouseDown(x, y);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  return e;
}
SDL_Event finger(float x, float y, Uint32 type = SDL_FINGERDOWN) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = k;
  return e;
}

class Presses : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    auto& root = engine.createObject("canvas");
    root.addComponent<Canvas>();
    // The left 60% of the screen is the button; the centre is on it.
    auto& o = engine.createObject("left", &root);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.6f, 1};
    rt.sizeDelta = {0, 0};
    button = &o.addComponent<Button>();
  }
  Button* button = nullptr;
};

TEST_F(Presses, OnePressIsOneClick) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    int clicks;
  };
  const Case cases[] = {
      {"mouse down", {mouseDown(50, 200)}, 1},
      {"mouse down and up", {mouseDown(50, 200), mouseUp(50, 200)}, 1},
      {"finger with the mouse copy SDL makes of it",
       {finger(0.25f, 0.5f), mouseDown(50, 200, SDL_TOUCH_MOUSEID),
        finger(0.25f, 0.5f, SDL_FINGERUP)},
       1},
      {"space, held until it repeats", {key(SDLK_SPACE), key(SDLK_SPACE, true)}, 1},
      {"two presses", {mouseDown(10, 10), mouseDown(90, 390)}, 2},
      {"outside the button", {mouseDown(150, 200)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = button->clicks();
    for (auto e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    frame();
    EXPECT_EQ(button->clicks() - before, c.clicks);
    frame();
    EXPECT_EQ(button->clicks() - before, c.clicks) << "and nothing more a frame later";
  }
}

// Where each device's press lands, checked on the router alone.
struct Recorder : InputSink {
  void tap(Vec2 p) override { taps.push_back(p); }
  void back() override { ++backs; }
  void focusLost() override {}
  std::vector<Vec2> taps;
  int backs = 0;
};

TEST(InputRouter, MapsEveryDeviceToCanvasUnits) {
  ScreenMetrics m;
  m.windowW = 270;  // a HiDPI window: mouse coordinates are half the pixels
  m.windowH = 480;
  m.drawableW = 540;
  m.drawableH = 960;
  m.canvasSize = {1080, 1920};
  m.canvasPixelWidth = 540;
  struct Case {
    const char* what;
    SDL_Event event;
    Vec2 tap;
  };
  const Case cases[] = {
      {"mouse top-left", mouseDown(0, 0), {0, 1920}},
      {"mouse bottom-right", mouseDown(270, 480), {1080, 0}},
      {"mouse quarter", mouseDown(67, 360), {268, 480}},
      {"finger", finger(0.75f, 0.25f), {810, 1440}},
      {"space", key(SDLK_SPACE), {540, 960}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    EXPECT_TRUE(routeInput(c.event, m, r));
    ASSERT_EQ(r.taps.size(), 1u);
    EXPECT_NEAR(r.taps[0].x, c.tap.x, 0.5f);
    EXPECT_NEAR(r.taps[0].y, c.tap.y, 0.5f);
  }
}

// A landscape window frames the canvas in a column in its middle: a press
// lands on the canvas where it is drawn, and one beside the column lies
// outside it (a tap on the slope all the same).
TEST(InputRouter, MapsPressesIntoTheFramedColumn) {
  ScreenMetrics m;
  m.windowW = m.drawableW = 1920;
  m.windowH = m.drawableH = 1080;
  m.canvasSize = {1200, 1600};  // the column is 810 pixels wide, from x 555
  m.canvasLeft = 555;
  m.canvasPixelWidth = 810;
  struct Case {
    const char* what;
    SDL_Event event;
    Vec2 tap;
  };
  const Case cases[] = {
      {"the column's top-left", mouseDown(555, 0), {0, 1600}},
      {"the column's middle", mouseDown(960, 540), {600, 800}},
      {"the column's right edge", mouseDown(1365, 1080), {1200, 0}},
      {"left of the column", mouseDown(150, 540), {-600, 800}},
      {"finger at the window's right quarter", finger(0.75f, 0.5f), {1311.1f, 800}},
      {"space", key(SDLK_SPACE), {600, 800}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    EXPECT_TRUE(routeInput(c.event, m, r));
    ASSERT_EQ(r.taps.size(), 1u);
    EXPECT_NEAR(r.taps[0].x, c.tap.x, 0.5f);
    EXPECT_NEAR(r.taps[0].y, c.tap.y, 0.5f);
  }
}

TEST_F(Presses, EscapeIsTheBackKeyForOneFrame) {
  SDL_Event e = key(SDLK_ESCAPE);
  SDL_PushEvent(&e);
  frame();
  EXPECT_TRUE(engine.input().backDown());
  EXPECT_EQ(button->clicks(), 0);
  frame();
  EXPECT_FALSE(engine.input().backDown());
}

}  // namespace
}  // namespace fl::test
