/*
 * Steps a splash built in code through its logo and warning and checks which scene it opens, given
 * what is stored. The helper notes after each frame which of the two pictures is up, so a test can
 * compare the whole sequence at its end. When the next scene loads, the splash object goes and its
 * reference turns null; that is how the helper knows to stop stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/ui/SplashScreen.h"

namespace fl::game {
namespace {

// The splash with its three objects, made by code, and the two scenes it can
// open. Stored settings stay in memory.
struct Splash {
  static constexpr float kDt = 1.0f / 60.0f;
  Engine engine;
  ContentDB db;
  // References and not pointers, because the scene change destroys these objects while the tests
  // still ask about them.
  ObjectRef logo, warning, button, gate;
  std::vector<std::string> shown;  // "logo" / "warning", once per change

  // A negative argument leaves its key unstored, as on a first launch.
  Splash(int warningPassed, int introSeen) {
    registerGameTypes();
    engine.setLogToStderr(false);
    for (const char* s : {"game", "opening"}) {
      SceneDesc d;
      d.name = s;
      ObjectDesc root;
      root.name = std::string(s) + "-root";
      d.roots.push_back(root);
      db.scenes[s] = d;
    }
    engine.setContent(&db);
    if (warningPassed >= 0) engine.settings().setInt("warning", warningPassed);
    if (introSeen >= 0) engine.settings().setInt("opencheck", introSeen);
    logo = &engine.createObject("logo");
    button = &engine.createObject("button");
    SceneObject& w = engine.createObject("warning");
    w.setActive(false);
    warning = &w;
    SceneObject& g = engine.createObject("splash");
    auto& t = g.addComponent<SplashScreen>();
    t.logo = logo;
    t.warning = warning;
    t.logoButton = button;
    gate = &g;
  }
  // Null once the splash has been replaced, so tests check it before use where that may have
  // happened.
  SplashScreen* splash() const {
    auto* o = gate.get();
    return o ? o->getComponent<SplashScreen>() : nullptr;
  }
  /// Steps, noting what the player sees; stops early once the splash is gone.
  void step(int frames = 1) {
    for (int i = 0; i < frames && gate.get(); ++i) {
      engine.step(kDt);
      note();
    }
  }
  // Rounds to the nearest whole frame: 6.9 s gives 414 steps.
  void runFor(float seconds) { step(int(seconds / kDt + 0.5f)); }
  // The warning wins if both are active. Repeats are dropped, so a picture that stays up for many
  // frames is listed once.
  void note() {
    const char* now = nullptr;
    if (auto* w = warning.get(); w && w->activeSelf())
      now = "warning";
    else if (auto* l = logo.get(); l && l->activeSelf())
      now = "logo";
    if (now && (shown.empty() || shown.back() != now)) shown.push_back(now);
  }
  std::vector<std::string> loaded() { return engine.scenes().loadedScenes(); }
};

using Names = std::vector<std::string>;

TEST(Splash, FirstLaunchShowsLogoThenWarningUntilATapThenTheIntro) {
  Splash s(-1, -1);  // nothing stored: a fresh install
  s.step();
  EXPECT_EQ(s.splash()->step(), 1);
  s.runFor(6.9f);
  EXPECT_EQ(s.splash()->step(), 1) << "the logo shows for seven seconds";
  EXPECT_FALSE(s.warning.get()->activeSelf());
  // 415 frames have run, about 6.92 s; these 12 bring it to 427, about 7.12 s, just past the seven
  // seconds.
  s.runFor(0.2f);
  EXPECT_EQ(s.splash()->step(), 2);
  s.runFor(30);
  ASSERT_NE(s.splash(), nullptr) << "the warning waits for a tap";
  EXPECT_TRUE(s.warning.get()->activeSelf());
  EXPECT_FALSE(s.logo.get()->activeSelf());
  EXPECT_FALSE(s.button.get()->activeSelf());
  EXPECT_EQ(s.engine.settings().getInt("warning", 0), 0) << "not passed until it is";

  s.splash()->Touch();
  // The tap is acted on during the steps that follow, not inside Touch().
  s.step(2);
  EXPECT_EQ(s.splash(), nullptr) << "the splash is replaced";
  EXPECT_EQ(s.loaded(), Names{"opening"});
  EXPECT_EQ(s.engine.settings().getInt("warning", 0), 1);
  EXPECT_EQ(s.shown, (Names{"logo", "warning"}));
}

TEST(Splash, WhereItLeadsByWhatIsStored) {
  struct Case {
    const char* what;
    int warning, opencheck;
    Names scenes;
    Names shown;
  };
  const Case cases[] = {
      {"later launches go logo, game", 1, 1, {"game"}, {"logo"}},
      {"warning passed, intro not seen yet", 1, 0, {"opening"}, {"logo"}},
      {"an intro mark out of its range reads as not seen", 1, 7, {"opening"}, {"logo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Splash s(c.warning, c.opencheck);
    // 432 frames take the logo past its seven seconds; the three after it leave room for the scene
    // change.
    s.runFor(7.2f);
    s.step(3);
    EXPECT_EQ(s.loaded(), c.scenes);
    EXPECT_EQ(s.shown, c.shown) << "the warning never shows once passed";
    EXPECT_EQ(s.engine.settings().getInt("warning", 0), 1);
  }
}

TEST(Splash, ATapCutsTheLogoShort) {
  Splash s(1, 1);
  s.runFor(1);
  s.splash()->Touch();
  s.step(3);
  EXPECT_EQ(s.loaded(), Names{"game"});
  // At most 63 frames ran, about 1.05 s, so the logo's time cannot have run out by itself.
  EXPECT_LT(s.engine.time().time, 1.2);
}

TEST(Splash, TwoTapsInOneFrameMoveOnOneStepAndAStepPastLeavingCountsAsLeaving) {
  {
    SCOPED_TRACE("a double tap on the logo still shows the warning");
    Splash s(-1, -1);
    s.step();
    s.splash()->Touch();
    // Both taps fall between two steps. If each counted, the second would pass the warning before
    // it was ever shown.
    s.splash()->Touch();
    s.step(5);
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_EQ(s.splash()->step(), 2);
    EXPECT_TRUE(s.warning.get()->activeSelf());
  }
  {
    SCOPED_TRACE("a double tap on the warning leaves, once");
    // The warning is not passed but the intro is seen, so leaving leads to "game" and not to
    // "opening".
    Splash s(-1, 1);
    s.runFor(7.2f);
    ASSERT_EQ(s.splash()->step(), 2);
    s.splash()->Touch();
    s.splash()->Touch();
    s.step(3);
    EXPECT_EQ(s.loaded(), Names{"game"});
  }
}

}  // namespace
}  // namespace fl::game
