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
SDL_Event key(SDL_Keycode k, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event pad(SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = Uint8(b);
  e.cbutton.state = SDL_PRESSED;
  return e;
}

class Presses : public HeadlessScreen {
 protected:
  void SetUp() override {
    // The base goes first: it makes the camera and the front end that `frame()` needs.
    HeadlessScreen::SetUp();
    auto& root = engine.createObject("canvas");
    root.addComponent<Canvas>();
    // The left 60% of the screen is the button; the centre is on it.
    auto& o = engine.createObject("left", &root);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    // With a zero sizeDelta the anchors alone set the size: 0.6 * 200 puts the right edge at pixel
    // 120. Presses at x 10, 50 and 90 hit; 150 misses.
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
  // The click comes with the press, not the release: two downs with no up between them count as
  // two. The finger and its mouse copy both land on (50, 200), so taking both would count one
  // touch twice.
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
    // The button lives through all the cases and its count keeps growing, so each case compares
    // against its own start.
    const int before = button->clicks();
    // The loop copies each event because SDL_PushEvent wants a non-const pointer. It returns 0 for
    // a filtered event, hence the test for exactly 1.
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
  void command(const KeyCommand& c) override { commands.push_back(c); }
  void focusLost() override {}
  std::vector<Vec2> taps;
  std::vector<KeyCommand> commands;
};

// Each press reaches the sink as one tap at its canvas point.
struct PressCase {
  const char* what;
  SDL_Event event;
  Vec2 tap;
};
template <size_t N>
void expectEachPressTapsAt(const ScreenMetrics& m, const PressCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    EXPECT_TRUE(routeInput(c.event, m, r));
    ASSERT_EQ(r.taps.size(), 1u);
    EXPECT_NEAR(r.taps[0].x, c.tap.x, 0.5f);
    EXPECT_NEAR(r.taps[0].y, c.tap.y, 0.5f);
  }
}

TEST(InputRouter, MapsEveryDeviceToCanvasUnits) {
  ScreenMetrics m;
  m.windowW = 270;  // a HiDPI window: mouse coordinates are half the pixels
  m.windowH = 480;
  m.drawableW = 540;
  m.drawableH = 960;
  m.canvasSize = {1080, 1920};
  m.canvasPixelWidth = 540;
  const PressCase cases[] = {
      {"mouse top-left", mouseDown(0, 0), {0, 1920}},
      {"mouse bottom-right", mouseDown(270, 480), {1080, 0}},
      {"mouse quarter", mouseDown(67, 360), {268, 480}},
      {"finger", finger(0.75f, 0.25f), {810, 1440}},
  };
  expectEachPressTapsAt(m, cases);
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
  const PressCase cases[] = {
      {"the column's top-left", mouseDown(555, 0), {0, 1600}},
      {"the column's middle", mouseDown(960, 540), {600, 800}},
      {"the column's right edge", mouseDown(1365, 1080), {1200, 0}},
      {"left of the column", mouseDown(150, 540), {-600, 800}},
      {"finger at the window's right quarter", finger(0.75f, 0.5f), {1311.1f, 800}},
  };
  expectEachPressTapsAt(m, cases);
}

// The keyboard and the gamepad through the router: every key the game
// answers to, and the ones it must leave to the window.
TEST(InputRouter, KeysAndPadButtonsAreCommands) {
  using K = KeyCommand::Kind;
  struct Case {
    const char* what;
    SDL_Event event;
    bool input;      // consumed as game input
    K kind;          // None: no command sent
    FocusStep step;  // for moves
  };
  const Case cases[] = {
      {"space", key(SDLK_SPACE), true, K::Confirm, {}},
      {"return", key(SDLK_RETURN), true, K::Confirm, {}},
      {"keypad enter", key(SDLK_KP_ENTER), true, K::Confirm, {}},
      {"up", key(SDLK_UP), true, K::Move, FocusStep::Up},
      {"down", key(SDLK_DOWN), true, K::Move, FocusStep::Down},
      {"left", key(SDLK_LEFT), true, K::Move, FocusStep::Left},
      {"right", key(SDLK_RIGHT), true, K::Move, FocusStep::Right},
      {"tab", key(SDLK_TAB), true, K::Move, FocusStep::Next},
      {"shift+tab", key(SDLK_TAB, false, KMOD_LSHIFT), true, K::Move, FocusStep::Previous},
      {"escape", key(SDLK_ESCAPE), true, K::Back, {}},
      {"android back", key(SDLK_AC_BACK), true, K::Back, {}},
      {"p", key(SDLK_p), true, K::Pause, {}},
      {"pause", key(SDLK_PAUSE), true, K::Pause, {}},
      {"a held until it repeats", key(SDLK_SPACE, true), true, K::None, {}},
      {"alt+enter is the window's", key(SDLK_RETURN, false, KMOD_LALT), false, K::None, {}},
      {"f11 is the window's", key(SDLK_F11), false, K::None, {}},
      {"a letter that means nothing", key(SDLK_q), false, K::None, {}},
      {"pad a", pad(SDL_CONTROLLER_BUTTON_A), true, K::Confirm, {}},
      {"pad b", pad(SDL_CONTROLLER_BUTTON_B), true, K::Back, {}},
      {"pad start", pad(SDL_CONTROLLER_BUTTON_START), true, K::Pause, {}},
      {"pad up", pad(SDL_CONTROLLER_BUTTON_DPAD_UP), true, K::Move, FocusStep::Up},
      {"pad down", pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), true, K::Move, FocusStep::Down},
      {"pad left", pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), true, K::Move, FocusStep::Left},
      {"pad right", pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), true, K::Move, FocusStep::Right},
      {"pad y means nothing", pad(SDL_CONTROLLER_BUTTON_Y), true, K::None, {}},
  };
  const ScreenMetrics m;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    EXPECT_EQ(routeInput(c.event, m, r), c.input);
    EXPECT_TRUE(r.taps.empty());
    if (c.kind == K::None) {
      EXPECT_TRUE(r.commands.empty());
      continue;
    }
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.commands[0].kind, c.kind);
    if (c.kind == K::Move) {
      EXPECT_EQ(r.commands[0].step, c.step);
    }
  }
}

// A gamepad plugged in while the game runs: SDL's own virtual device goes
// through the game-controller layer as a real pad would, so the pad must be
// noticed, opened, its A button read as the confirm key and its stick as
// the arrows.
TEST_F(Presses, AGamepadPluggedInPressesWithItsAButton) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << "no joystick subsystem: " << SDL_GetError();
  frame();
  frame();
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr) << "the game did not open the pad";
  for (Uint8 down : {1, 0, 1, 0}) {
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, down);
    frame();
  }
  EXPECT_EQ(button->clicks(), 2) << "two presses of A, two clicks at the centre";
  // Riding, the stick turns as an arrow does: no panel here, so a tap.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  frame();
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  frame();
  EXPECT_EQ(button->clicks(), 3) << "the left stick pushed once";
  SDL_JoystickDetachVirtual(device);
  frame();
}

// The left stick moves the focus as the d-pad does, once a push: held, it
// doesn't repeat, and it must come back near the middle to push again.
TEST(InputRouter, TheLeftStickPushesOnceAPush) {
  auto axis = [](SDL_GameControllerAxis a, Sint16 v) {
    SDL_ControllerAxisEvent e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.axis = Uint8(a);
    e.value = v;
    return e;
  };
  const auto X = SDL_CONTROLLER_AXIS_LEFTX, Y = SDL_CONTROLLER_AXIS_LEFTY;
  struct Case {
    const char* what;
    std::vector<SDL_ControllerAxisEvent> motion;
    std::vector<FocusStep> moves;
  };
  using S = FocusStep;
  const Case cases[] = {
      {"a push right, held and let go",
       {axis(X, 9000), axis(X, 30000), axis(X, 32767), axis(X, 0)},
       {S::Right}},
      {"up is the stick pushed away (negative y)", {axis(Y, -30000)}, {S::Up}},
      {"down", {axis(Y, 30000)}, {S::Down}},
      {"trembling past the push never repeats",
       {axis(X, -20000), axis(X, -12000), axis(X, -20000)},
       {S::Left}},
      {"back to the middle, then again",
       {axis(X, -20000), axis(X, 2000), axis(X, -20000)},
       {S::Left, S::Left}},
      {"a small drift is nothing", {axis(X, 12000), axis(Y, -15000)}, {}},
      {"the right stick and the triggers are not the focus's",
       {axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000), axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    StickLatch latch;
    for (const auto& e : c.motion) routeStick(e, latch, r);
    std::vector<FocusStep> got;
    for (const auto& k : r.commands) {
      EXPECT_EQ(k.kind, KeyCommand::Kind::Move);
      got.push_back(k.step);
    }
    EXPECT_EQ(got, c.moves);
  }
}

TEST_F(Presses, EscapeIsTheBackKeyForOneFrame) {
  SDL_Event e = key(SDLK_ESCAPE);
  SDL_PushEvent(&e);
  frame();
  EXPECT_TRUE(engine.input().backDown());
  // Space presses the button at the centre; Escape must not.
  EXPECT_EQ(button->clicks(), 0);
  // No key-up is sent, so the flag has to clear by itself with the next frame.
  frame();
  EXPECT_FALSE(engine.input().backDown());
}

}  // namespace
}  // namespace fl::test
