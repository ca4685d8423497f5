/*
 * Runs the back key through a headless engine: a test installs a platform, builds an Engine with
 * an object carrying BackKey, pushes a key press into the input and lets one engine step deliver
 * it. Platforms without the key must ignore the press, open screens must close one per press
 * before the quit panel shows, and the quit button must reach the platform. The platform is shared
 * by the whole process, so each test sets its own before building the Engine and clears it with
 * set(nullptr) at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/ui/BackKey.h"
#include "platform/HeadlessPlatform.h"

namespace fl::game {
namespace {

// The headless platform under another system's name.
class NamedPlatform : public HeadlessPlatform {
 public:
  explicit NamedPlatform(std::string name) : name_(std::move(name)) {}
  // Only the name differs from the headless platform, so the differing hasBackKey() answers below
  // have to follow from it.
  std::string platformName() const override { return name_; }

 private:
  std::string name_;
};

TEST(BackKey, OpensTheQuitPanelWhereThePlatformHasOne) {
  const struct {
    const char* platform;
    // Expected both of hasBackKey() and of the panel after a press.
    bool opens;
  } cases[] = {{"Android", true},  {"Linux", true}, {"Windows", true},
               {"Mac OS X", true}, {"iOS", false},  {"Unknown", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    Platform::set(std::make_unique<NamedPlatform>(c.platform));
    EXPECT_EQ(Platform::current().hasBackKey(), c.opens);
    Engine engine;
    SceneObject& panel = engine.createObject("AppOver");
    panel.setActive(false);
    auto& back = engine.createObject("back").addComponent<BackKey>();
    back.quitPanel = &panel;
    engine.step(1.0f / 60);
    EXPECT_FALSE(panel.activeSelf()) << "nothing without the key";
    engine.input().pushBack();
    engine.step(1.0f / 60);
    EXPECT_EQ(panel.activeSelf(), c.opens);
    // Closed by hand and stepped without a new push, the panel must stay shut; a press that
    // outlived its frame would open it again.
    panel.setActive(false);
    engine.step(1.0f / 60);
    EXPECT_FALSE(panel.activeSelf()) << "the key went down once";
  }
  Platform::set(nullptr);
}

// Screens that close take the key before the quit panel does: the topmost
// open one closes, as its own cancel button closes it, and only with none
// open does the key ask to quit.
TEST(BackKey, ClosesTheTopmostOpenScreenBeforeAskingToQuit) {
  Platform::set(std::make_unique<HeadlessPlatform>());
  Engine engine;
  SceneObject& quit = engine.createObject("AppOver");
  quit.setActive(false);
  auto& back = engine.createObject("back").addComponent<BackKey>();
  back.quitPanel = &quit;
  // Each screen's cancel button closes its screen.
  auto screen = [&](const std::string& name) {
    SceneObject& s = engine.createObject(name);
    SceneObject& cancel = engine.createObject(name + "Cancel");
    cancel.setParent(&s);
    ButtonAction close;
    close.kind = ButtonAction::Kind::Deactivate;
    close.target = &s;
    cancel.addComponent<Button>().onClick = {close};
    // The order of the pushes is the order of closing: the first entry counts as the topmost
    // screen, so "top" has to be made before "under".
    back.closes.push_back(&cancel);
    return &s;
  };
  SceneObject* top = screen("top");
  SceneObject* under = screen("under");
  SceneObject* shut = screen("shut");
  // Closed from the start, so the third press must pass over it and reach the quit panel rather
  // than be spent on it.
  shut->setActive(false);
  auto press = [&] {
    engine.input().pushBack();
    engine.step(1.0f / 60);
  };
  press();
  EXPECT_FALSE(top->activeSelf());
  EXPECT_TRUE(under->activeSelf()) << "one screen per key";
  EXPECT_FALSE(quit.activeSelf());
  press();
  EXPECT_FALSE(under->activeSelf());
  EXPECT_FALSE(quit.activeSelf()) << "a closed screen is passed over";
  press();
  EXPECT_TRUE(quit.activeSelf()) << "nothing left to close: the key asks to quit";
  Platform::set(nullptr);
}

TEST(BackKey, TheQuitButtonQuits) {
  Platform::set(std::make_unique<HeadlessPlatform>());
  Engine engine;
  auto& back = engine.createObject("back").addComponent<BackKey>();
  EXPECT_FALSE(Platform::current().quitRequested());
  // Called directly, with no panel set and no engine step: the request must be on the platform as
  // soon as the call returns.
  back.AppExit();
  EXPECT_TRUE(Platform::current().quitRequested());
  Platform::set(nullptr);
}

}  // namespace
}  // namespace fl::game
