/*
 * Drives the settings panel and the reset question through their button methods, then looks at
 * labels, stored keys and what reaches fake back ends. A sound travels from the speaker through
 * the engine's audio system to a recording back end, so the level checked is the one a player
 * would hear. The fixture installs a fake platform and a scratch folder that outlive a single
 * launch, which lets one test start the game twice on the same data. The reset tests keep their
 * settings in memory and use a one-object scene as the place to go afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/ResetProgress.h"
#include "game/ui/SettingsPanel.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

namespace fs = std::filesystem;

// A window that can fill the screen, as far as the panel can tell, and a
// system that may be a phone's.
struct WindowPlatform : HeadlessPlatform {
  std::string name = "Linux";
  bool full = false;
  // Counts the calls, so a test can tell a switch the panel asked for from a write straight to
  // full.
  int switches = 0;
  std::string platformName() const override { return name; }
  bool fullscreen() const override { return full; }
  void setFullscreen(bool on) override {
    full = on;
    ++switches;
  }
};

// Keeps the volume of the plays that reach the back end, in order.
struct LevelLog : AudioBackend {
  std::vector<float> levels;
  void playOneShot(const void*, const std::string&, float volume) override {
    levels.push_back(volume);
  }
  void stopSource(const void*) override {}
};

// One launch of the game on a data folder: the panel, its labels, a speaker.
struct Launch {
  Engine engine;
  LevelLog* backend = nullptr;
  SettingsPanel* panel = nullptr;
  SceneObject *panelObj = nullptr, *fullscreenButton = nullptr;
  Text *volume = nullptr, *motion = nullptr, *fullscreen = nullptr;
  AudioSource* speaker = nullptr;

  explicit Launch(const fs::path& dir) {
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.settings().open(dir.string());
    auto b = std::make_unique<LevelLog>();
    // The raw pointer is taken before the move, since the audio system owns the back end from then
    // on.
    backend = b.get();
    engine.audio().setBackend(std::move(b));
    auto label = [&](const char* name) { return &engine.createObject(name).addComponent<Text>(); };
    volume = label("volume"), motion = label("motion"), fullscreen = label("fullscreen");
    panelObj = &engine.createObject("panel");
    panelObj->setActive(false);
    fullscreenButton = &engine.createObject("fullscreenButton");
    SceneObject& o = engine.createObject("settings");
    // The object stays inactive while its fields are filled, so the component wakes with its
    // labels in place; tests read them without running a step.
    o.setActive(false);
    panel = &o.addComponent<SettingsPanel>();
    panel->panel = panelObj;
    panel->volumeLabel = &volume->object();
    panel->motionLabel = &motion->object();
    panel->fullscreenLabel = &fullscreen->object();
    panel->fullscreenButton = fullscreenButton;
    o.setActive(true);
    speaker = &engine.createObject("speaker").addComponent<AudioSource>();
  }
  // Plays a clip and returns the volume it arrived with. The play must reach the back end, as
  // back() needs a non-empty list.
  float heard() {
    speaker->playOneShot({"beep"});
    return backend->levels.back();
  }
  // The fallback -1 tells a key that was never stored from a stored 0.
  int stored(const char* key) { return engine.settings().getInt(key, -1); }
};

class SettingsPanelTest : public ::testing::Test {
 protected:
  // Installed before a test body builds its Launch; Platform owns the object and the fixture keeps
  // a plain pointer, which is valid until TearDown.
  void SetUp() override {
    auto p = std::make_unique<WindowPlatform>();
    platform = p.get();
    Platform::set(std::move(p));
  }
  void TearDown() override { Platform::set(nullptr); }
  fl::test::ScratchFolder dir{"settings"};
  WindowPlatform* platform = nullptr;
};

TEST_F(SettingsPanelTest, AFreshGameIsAtFullLevelWithMotionAndInAWindow) {
  Launch game(dir);
  EXPECT_FLOAT_EQ(game.heard(), 1.0f);
  EXPECT_EQ(game.volume->text(), "Effects: 100%");
  EXPECT_EQ(game.motion->text(), "Reduced motion: off");
  EXPECT_EQ(game.fullscreen->text(), "Fullscreen: off");
  EXPECT_TRUE(game.fullscreenButton->activeSelf());
  // Showing the defaults must not write them to the settings.
  EXPECT_FALSE(game.engine.settings().hasKey("effectsvolume")) << "nothing stored unasked";
}

TEST_F(SettingsPanelTest, EachSettingActsIsStoredAndComesBackAtTheNextLaunch) {
  {
    Launch game(dir);
    game.panel->Open();
    // Three steps of ten: 100 to 90 to 80 to 70.
    for (int i = 0; i < 3; ++i) game.panel->VolumeDown();
    EXPECT_EQ(game.volume->text(), "Effects: 70%");
    EXPECT_FLOAT_EQ(game.heard(), 0.7f) << "the mixer gets the new level at once";
    game.panel->SwitchMotion();
    EXPECT_EQ(game.motion->text(), "Reduced motion: on");
    game.panel->SwitchFullscreen();
    EXPECT_TRUE(platform->full);
    EXPECT_EQ(game.fullscreen->text(), "Fullscreen: on");
    EXPECT_EQ(game.stored("effectsvolume"), 70);
    EXPECT_EQ(game.stored("reducedmotion"), 1);
  }
  // The first engine is gone by now, so the level and the motion choice can only come from the
  // folder. The platform object is the same one, with full still true.
  Launch next(dir);
  EXPECT_FLOAT_EQ(next.heard(), 0.7f) << "heard at the stored level before the panel opens";
  EXPECT_EQ(next.volume->text(), "Effects: 70%");
  EXPECT_EQ(next.motion->text(), "Reduced motion: on");
  EXPECT_EQ(next.fullscreen->text(), "Fullscreen: on");
  next.panel->SwitchMotion();
  next.panel->SwitchFullscreen();
  EXPECT_EQ(next.stored("reducedmotion"), 0);
  EXPECT_FALSE(platform->full);
  // One switch on in the first launch and one off in the second: starting on a window that is
  // already full adds none.
  EXPECT_EQ(platform->switches, 2);
}

TEST_F(SettingsPanelTest, TheLevelStaysWithinSilentAndFull) {
  struct Case {
    const char* stored;  // the file's value, or null for none
    int downs, ups;
    int level;
  };
  // A value outside 0 to 100 is not clamped to the nearer end: 150 and -20 both read as 100. So
  // 150 with one step down gives 90, while 10 with four steps down reaches 0 at the first and
  // stays there.
  const Case cases[] = {
      {nullptr, 0, 3, 100},  // full can't go higher
      {"10", 4, 0, 0},       // silent can't go lower
      {"0", 0, 1, 10},       // and comes back from silent
      {"150", 1, 0, 90},     // a value the game never writes reads as full
      {"-20", 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " down " + std::to_string(c.downs) +
                 " up " + std::to_string(c.ups));
    // Clears what the previous case stored. The folder has to exist again before the file is
    // written, because an ofstream creates no directories.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.stored) std::ofstream(dir / "settings.txt") << "effectsvolume=" << c.stored << "\n";
    Launch game(dir);
    for (int i = 0; i < c.downs; ++i) game.panel->VolumeDown();
    for (int i = 0; i < c.ups; ++i) game.panel->VolumeUp();
    EXPECT_EQ(game.panel->volume(), c.level);
    EXPECT_FLOAT_EQ(game.heard(), c.level / 100.0f);
    EXPECT_EQ(game.volume->text(), "Effects: " + std::to_string(c.level) + "%");
  }
}

// While the panel is up nothing moves under it (on the splash the logo's
// count waits too); closing it, or its scene going, gives time back.
TEST_F(SettingsPanelTest, TheOpenPanelHoldsGameTimeUntilItClosesOrGoes) {
  Launch game(dir);
  game.panel->Open();
  EXPECT_TRUE(game.panelObj->activeSelf());
  // The time scale is read after a step, here and below.
  game.engine.step(1 / 60.0f);
  EXPECT_EQ(game.engine.time().timeScale, 0);
  // The two calls must not add up: the single Close() that follows has to hide the panel and let
  // time run.
  game.panel->Open();  // a second press is the same panel
  game.panel->Close();
  EXPECT_FALSE(game.panelObj->activeSelf());
  game.engine.step(1 / 60.0f);
  EXPECT_EQ(game.engine.time().timeScale, 1);

  game.panel->Open();
  // Switches off the object that carries the component, without Close(), as happens when its scene
  // goes. The hold on time must end on this path too.
  game.panel->object().setActive(false);
  game.engine.step(1 / 60.0f);
  EXPECT_EQ(game.engine.time().timeScale, 1);
}

// F11 in the window switches fullscreen with the panel up: the label follows.
TEST_F(SettingsPanelTest, TheFullscreenLabelFollowsTheWindowsOwnSwitch) {
  Launch game(dir);
  game.panel->Open();
  // Written directly, past setFullscreen(), so the panel gets no call and has to notice the change
  // during the step.
  platform->full = true;
  game.engine.step(1 / 60.0f);
  EXPECT_EQ(game.fullscreen->text(), "Fullscreen: on");
}

TEST_F(SettingsPanelTest, PhonesShowNoFullscreenButton) {
  for (const char* phone : {"Android", "iOS"}) {
    SCOPED_TRACE(phone);
    // Set before the launch, because the button's state is checked with no step run.
    platform->name = phone;
    Launch game(dir);
    EXPECT_FALSE(game.fullscreenButton->activeSelf());
  }
}

// --- reset progress --------------------------------------------------------------

const std::map<std::string, int> kSaved = {
    {"gamecycle", 4},      {"stageadd", 7},      {"stageclear", 1}, {"topstage", 37}, {"tuto", 1},
    {"opencheck", 1},      {"warning", 1},       {"rate", 1},       {"ach01", 1},     {"sound", 0},
    {"effectsvolume", 40}, {"reducedmotion", 1}, {"fullscreen", 1},
};

// A game with saved progress, a hidden question and a label. The component's scene name is left
// unset, so a test that wants a scene loaded must fill it in.
struct ResetFixture {
  Engine engine;
  ContentDB db;
  ResetProgress* reset = nullptr;
  SceneObject* question = nullptr;
  Text* label = nullptr;

  ResetFixture() {
    registerGameTypes();
    engine.setLogToStderr(false);
    // The smallest scene that can be loaded by name: one root object with nothing on it.
    SceneDesc d;
    d.name = "game";
    ObjectDesc root;
    root.name = "game-root";
    d.roots.push_back(root);
    db.scenes["game"] = d;
    engine.setContent(&db);
    // The three progress values differ from what a reset writes, so a key left untouched shows up.
    for (const auto& [k, v] : kSaved) engine.settings().setInt(k, v);
    question = &engine.createObject("question");
    question->setActive(false);
    label = &engine.createObject("label").addComponent<Text>();
    label->setText("Reset progress");
    reset = &engine.createObject("reset").addComponent<ResetProgress>();
    reset->panel = question;
    reset->doneLabel = &label->object();
  }
  // Reads back the keys of kSaved. An erased key comes out as -1 and so differs from the saved
  // map, where no value is negative.
  std::map<std::string, int> saved() {
    std::map<std::string, int> out;
    for (const auto& [k, v] : kSaved) out[k] = engine.settings().getInt(k, -1);
    return out;
  }
};

TEST(ResetProgress, NothingChangesUntilTheQuestionIsAnsweredYes) {
  ResetFixture f;
  // Yes() acts only while the question is up.
  f.reset->Yes();  // no question up: a stray press
  EXPECT_EQ(f.saved(), kSaved);
  f.reset->Ask();
  EXPECT_TRUE(f.question->activeSelf());
  EXPECT_EQ(f.saved(), kSaved);
  f.reset->No();
  EXPECT_FALSE(f.question->activeSelf());
  EXPECT_EQ(f.saved(), kSaved);
  EXPECT_EQ(f.label->text(), "Reset progress");
}

TEST(ResetProgress, YesStartsTheGameAfreshAndKeepsRecordsAndChoices) {
  ResetFixture f;
  test::TraceCapture trace{f.engine.trace()};
  f.reset->Ask();
  f.reset->Yes();
  // Starts from the full saved map and changes three keys: gamecycle 4 to 1, stageadd 7 to 1,
  // stageclear 1 to 0. The rest, such as topstage 37 and effectsvolume 40, must come through
  // unchanged.
  std::map<std::string, int> want = kSaved;
  want["gamecycle"] = 1;
  want["stageadd"] = 1;
  want["stageclear"] = 0;
  EXPECT_EQ(f.saved(), want);
  EXPECT_FALSE(f.question->activeSelf());
  EXPECT_EQ(f.label->text(), "Progress reset");
  EXPECT_EQ(trace.events("progress").size(), 1u);
  EXPECT_FALSE(f.engine.scenes().isLoaded("game")) << "no scene named, none loaded";
}

// A ride begun on the old progress would store its stage again at its clear.
TEST(ResetProgress, YesOverARideLoadsTheSceneNamed) {
  ResetFixture f;
  f.reset->then = "game";
  f.reset->Ask();
  f.reset->Yes();
  // The load is checked after a frame has run, and the stored stage is read after it, so the new
  // scene must not bring the old 7 back.
  f.engine.step(1 / 60.0f);
  EXPECT_TRUE(f.engine.scenes().isLoaded("game"));
  EXPECT_EQ(f.engine.settings().getInt("stageadd", -1), 1);
}

}  // namespace
}  // namespace fl::game
