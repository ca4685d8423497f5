// The game scene's panels as the player meets them, on the real content with
// the in-house advert card: from each panel on top, a key or a button, and
// where it leads (the panel then on top, the counts on screen, the run state,
// whether game time runs). A new panel is covered by adding its start and its
// rows to the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/services/HouseAdCard.h"
#include "game/skier/Skier.h"
#include "game/ui/CountStart.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HouseAds.h"
#include "tests/game/TestRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using game::CountStart;
using game::GameManager;
namespace RunState = game::RunState;

constexpr float kDt = 1 / 60.0f;

// What can be on top, by object name. Which of them is on top is worked out
// from the draw order, not from this list.
const char* const kPanels[] = {
    "AdCard",           "QuitPanel",   "LeavePanel",    "SettingsPanel",
    "ResetPanel",       "PausePanel",  "panelShare",    "panelAchievements",
    "panelLeaderboard", "panelclear",  "panelGameOver", "panelConti",
    "panelrate",        "paneltuto01", "paneltuto02A",  "paneltuto03"};

const ContentDB& content() {
  static const ContentDB* db = [] {
    registerEngineTypes();
    game::registerGameTypes();
    auto* d = new ContentDB;
    d->load(FROSTLINE_CONTENT_DIR);
    return d;
  }();
  return *db;
}

// One game scene, headless, from a data folder that starts at `stage`.
class Game {
 public:
  explicit Game(int stage) {
    engine.setLogToStderr(false);
    engine.setContent(&content());
    engine.settings().open(dir_.string());
    engine.settings().setInt("gamecycle", (stage - 1) / 10 + 1);
    engine.settings().setInt("stageadd", (stage - 1) % 10 + 1);
    engine.settings().setInt("opencheck", 1);
    engine.settings().setInt("warning", 1);
    auto platform = std::make_unique<HeadlessPlatform>();
    // The share panel shows the screen as it was; a grey one will do.
    HeadlessPlatform::Screen screen;
    screen.size = [](int& w, int& h) { w = 54, h = 96; };
    screen.read = [](RgbImage& img) {
      img.width = 54, img.height = 96;
      img.pixels.assign(std::size_t(54 * 96 * 3), 128);
      return true;
    };
    platform->setScreen(std::move(screen));
    platform->setCacheDir((dir_ / "cache").string());
    platform->setAds(std::make_unique<HouseAds>(std::make_unique<game::HouseAdCard>()));
    Platform::set(std::move(platform));
    engine.setFrameStartHook([this] {
      Platform::current().deliverAnswers();
      Platform::current().ads().deliverEvents(engine.time().unscaledDeltaTime);
    });
    loaded = engine.scenes().loadNow("game");
  }
  ~Game() { Platform::set(nullptr); }

  void run(double seconds) {
    for (int i = 0; i < seconds / kDt; ++i) engine.step(kDt);
  }
  /// Steps until `done` holds, for at most `seconds` of real time.
  bool until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds / kDt; ++i) {
      if (done()) return true;
      engine.step(kDt);
    }
    return done();
  }
  SceneObject* find(const char* name) const { return engine.findAny(name); }
  bool showing(const char* name) const {
    const SceneObject* o = find(name);
    return o && o->activeInHierarchy();
  }
  const CountStart* runCount() const {
    return showing("CountOj") ? find("CountOj")->getComponent<CountStart>() : nullptr;
  }

  /// A key or a button, as a player gives it, then half a second.
  void input(const std::string& what) {
    if (what == "back") {
      engine.input().pushBack();
    } else if (what == "focus-lost") {
      engine.input().pushFocusLost();
    } else {
      engine.input().pushPress(what);
    }
    run(0.5);
  }

  /// The panel drawn on top of the others; "ride" with none, "quit" once the
  /// app was asked to quit, "scene NAME" once the game scene was replaced.
  std::string top() {
    if (Platform::current().quitRequested()) return "quit";
    if (!engine.scenes().isLoaded("game")) {
      const auto scenes = engine.scenes().loadedScenes();
      return "scene " + (scenes.empty() ? std::string("none") : scenes.front());
    }
    const SceneObject* best = nullptr;
    std::vector<int> bestKey;
    for (const char* name : kPanels) {
      if (!showing(name)) continue;
      const std::vector<int> key = drawKey(*find(name));
      if (!best || key > bestKey) best = find(name), bestKey = key;
    }
    return best ? best->name() : "ride";
  }

  /// The counts on screen: the run's own ("blue" or "red") and the pause's
  /// resume count ("resume").
  std::string counts() {
    std::vector<std::string> out;
    if (const CountStart* c = runCount())
      out.push_back(c->go() == CountStart::kGoGameOver ? "red" : "blue");
    if (showing("ResumeCount")) out.push_back("resume");
    std::string s;
    for (const auto& o : out) s += (s.empty() ? "" : "+") + o;
    return s;
  }

  Engine engine;
  bool loaded = false;

 private:
  // Canvases draw by sort order, then creation order; inside one, a later
  // sibling draws over an earlier one and a child over its parent.
  std::vector<int> drawKey(const SceneObject& o) const {
    std::vector<int> path;
    const SceneObject* at = &o;
    for (; at && !at->getComponent<Canvas>(); at = at->parent()) {
      const SceneObject* p = at->parent();
      int i = 0;
      if (p)
        while (p->child(std::size_t(i)) != at) ++i;
      path.insert(path.begin(), i);
    }
    int created = 0, n = 0;
    engine.forEachObject([&](const SceneObject& x) {
      if (&x == at) created = n;
      ++n;
    });
    path.insert(path.begin(), {at ? at->getComponent<Canvas>()->sortOrder : 0, created});
    return path;
  }

  fl::test::ScratchFolder dir_{"flows"};
};

// --- the panels to start from, each reached as a player reaches it -----------

using Start = std::function<void(Game&)>;

void ride(Game& g) {
  ASSERT_TRUE(g.until([] { return game::liveRun().state == RunState::Running; }, 10));
  g.run(1);
}

void startCount(Game& g) {
  ASSERT_TRUE(g.until([&] { return g.runCount() != nullptr; }, 10));
  g.run(0.5);
}

void tutorial(Game& g, const char* panel) {
  ASSERT_TRUE(g.until([&] { return g.showing(panel); }, 10));
  g.run(1);
}

// The energy runs out as in a zombie's grab, from a bar nearly empty.
void continueOffer(Game& g) {
  ride(g);
  g.find("mpbar")->setLocalScale({0.0025f, 1, 1});
  g.find("ch")->getComponent<game::Skier>()->startRoutine("EnergyDown");
  ASSERT_TRUE(g.until([&] { return g.showing("panelConti"); }, 3));
  // The panel opens; its end starts the red count and shows the button.
  ASSERT_TRUE(g.until([&] { return g.showing("ButtonConti") && g.runCount(); }, 2));
  g.run(0.5);
}

void advertCard(Game& g) {
  continueOffer(g);
  g.input("ButtonConti");
  ASSERT_TRUE(g.showing("AdCard"));
}

void resumeCount(Game& g) {
  advertCard(g);
  ASSERT_TRUE(
      g.until([&] { return g.runCount() && g.runCount()->go() == CountStart::kGoResume; }, 7));
  g.run(0.5);
}

void gameOver(Game& g) {
  continueOffer(g);
  g.input("ButtonGiveUp");
  g.run(1);
}

void cleared(Game& g) {
  ride(g);
  game::liveRun().state = RunState::StageCleared;  // the sleigh is reached
  g.run(2);
}

// The clear panel asks for a rating once it has opened, when the stage it
// reaches asks (clearing 11 reaches 12).
void ratePrompt(Game& g) {
  cleared(g);
  ASSERT_TRUE(g.until([&] { return g.showing("panelrate"); }, 3));
  g.run(0.5);
}

Start then(Start first, std::string input) {
  return [first, input](Game& g) {
    first(g);
    if (::testing::Test::HasFatalFailure()) return;
    g.input(input);
  };
}

struct Panel {
  const char* what;
  int stage;
  Start reach;
  const char* top;  // what the start has on top
};

const Panel kRide{"the ride", 3, ride, "ride"};
const Panel kStartCount{"the start count", 3, startCount, "ride"};
const Panel kTuto01{"the first tutorial", 1, [](Game& g) { tutorial(g, "paneltuto01"); },
                    "paneltuto01"};
const Panel kTuto02{"the tree tutorial", 2, [](Game& g) { tutorial(g, "paneltuto02A"); },
                    "paneltuto02A"};
const Panel kTuto03{"the snowball tutorial", 17, [](Game& g) { tutorial(g, "paneltuto03"); },
                    "paneltuto03"};
const Panel kRate{"the rating prompt", 11, ratePrompt, "panelrate"};
const Panel kContinue{"the continue offer", 3, continueOffer, "panelConti"};
const Panel kCard{"the advert card", 3, advertCard, "AdCard"};
const Panel kResumeCount{"the resume count", 3, resumeCount, "ride"};
const Panel kGameOver{"game over", 3, gameOver, "panelGameOver"};
const Panel kClear{"the clear", 3, cleared, "panelclear"};
const Panel kLeaderboard{"the leaderboard", 3, then(gameOver, "ButtonLeaderboard"),
                         "panelLeaderboard"};
const Panel kAchievements{"the achievements", 3, then(gameOver, "ButtonAchievements"),
                          "panelAchievements"};
const Panel kShare{"the share panel", 3, then(gameOver, "ButtonShare"), "panelShare"};
const Panel kPaused{"the pause", 3, then(ride, "PauseButton"), "PausePanel"};
const Panel kPausedInCount{"the pause in the start count", 3, then(startCount, "PauseButton"),
                           "PausePanel"};
const Panel kResuming{"the pause's resume count", 3, then(kPaused.reach, "ButtonResume"), "ride"};
const Panel kLeave{"the leave question", 3, then(kPaused.reach, "ButtonIntro"), "LeavePanel"};
const Panel kSettings{"the settings", 3, then(kPaused.reach, "ButtonSettings"), "SettingsPanel"};
const Panel kResetQuestion{"the reset question", 3, then(kSettings.reach, "ButtonReset"),
                           "ResetPanel"};
const Panel kQuitOverRide{"quit over the ride", 3, then(ride, "back"), "QuitPanel"};
const Panel kQuitOverTuto{"quit over a tutorial", 2, then(kTuto02.reach, "back"), "QuitPanel"};
const Panel kQuitOverContinue{"quit over the continue offer", 3, then(continueOffer, "back"),
                              "QuitPanel"};
const Panel kQuitOverGameOver{"quit over game over", 3, then(gameOver, "back"), "QuitPanel"};
const Panel kQuitOverClear{"quit over the clear", 3, then(cleared, "back"), "QuitPanel"};
const Panel kQuitOverPause{"quit over the pause", 3, then(kPaused.reach, "back"), "QuitPanel"};

enum Clock { Still, Runs };

struct Flow {
  const Panel* from;
  const char* input;
  const char* top;
  const char* counts;
  int state;
  Clock clock;
};

void PrintTo(const Flow& f, std::ostream* os) {
  *os << f.from->what << ", " << f.input;
}

std::string flowName(const ::testing::TestParamInfo<Flow>& info) {
  return test::caseName(std::string(info.param.from->what) + " " + info.param.input);
}

const int kRun = RunState::Running, kIdle = RunState::Idle;

const Flow kFlows[] = {
    // A ride in play pauses under the quit panel, as under the pause panel.
    {&kRide, "back", "QuitPanel", "", kRun, Still},
    {&kRide, "PauseButton", "PausePanel", "", kRun, Still},
    {&kRide, "focus-lost", "PausePanel", "", kRun, Still},
    {&kQuitOverRide, "ButtonQuitNo", "PausePanel", "", kRun, Still},
    {&kQuitOverRide, "back", "PausePanel", "", kRun, Still},
    {&kStartCount, "back", "QuitPanel", "blue", kIdle, Still},
    {&kStartCount, "PauseButton", "PausePanel", "blue", kIdle, Still},
    // One count: the start count takes up where it stood.
    {&kPausedInCount, "ButtonResume", "ride", "blue", kIdle, Runs},
    {&kPaused, "ButtonResume", "ride", "resume", kRun, Still},
    {&kPaused, "back", "QuitPanel", "", kRun, Still},
    {&kResuming, "back", "QuitPanel", "", kRun, Still},
    {&kQuitOverPause, "back", "PausePanel", "", kRun, Still},
    {&kQuitOverPause, "ButtonQuitYes", "quit", "", kRun, Still},
    // Leaving the ride from the pause panel asks first.
    {&kPaused, "ButtonIntro", "LeavePanel", "", kRun, Still},
    {&kPaused, "ButtonPauseMenu", "LeavePanel", "", kRun, Still},
    {&kLeave, "ButtonLeaveNo", "PausePanel", "", kRun, Still},
    {&kLeave, "back", "PausePanel", "", kRun, Still},
    {&kLeave, "ButtonLeaveYes", "scene opening", "", kRun, Runs},
    // The settings sit over the pause; the reset asks, and a yes sets the
    // game up afresh, time running again.
    {&kPaused, "ButtonSettings", "SettingsPanel", "", kRun, Still},
    {&kSettings, "back", "PausePanel", "", kRun, Still},
    {&kSettings, "ButtonSettingsClose", "PausePanel", "", kRun, Still},
    {&kSettings, "ButtonVolumeDown", "SettingsPanel", "", kRun, Still},
    {&kSettings, "ButtonMotion", "SettingsPanel", "", kRun, Still},
    {&kSettings, "ButtonReset", "ResetPanel", "", kRun, Still},
    {&kResetQuestion, "back", "SettingsPanel", "", kRun, Still},
    {&kResetQuestion, "ButtonResetNo", "SettingsPanel", "", kRun, Still},
    {&kResetQuestion, "ButtonResetYes", "ride", "", kIdle, Runs},
    // Before the ride: the question holds the game without pausing it.
    {&kTuto01, "back", "QuitPanel", "", kIdle, Still},
    {&kTuto02, "ButtonGo", "ride", "blue", kIdle, Runs},
    {&kTuto03, "back", "QuitPanel", "", kIdle, Still},
    {&kQuitOverTuto, "ButtonQuitNo", "paneltuto02A", "", kIdle, Runs},
    {&kRate, "back", "panelclear", "", kIdle, Runs},
    {&kRate, "ButtonLater", "panelclear", "", kIdle, Runs},
    // The continue offer, and the advert that ends without its reward.
    {&kContinue, "back", "QuitPanel", "red", kIdle, Still},
    {&kQuitOverContinue, "ButtonQuitNo", "panelConti", "red", kIdle, Runs},
    {&kQuitOverContinue, "back", "panelConti", "red", kIdle, Runs},
    {&kContinue, "ButtonConti", "AdCard", "red", kIdle, Still},
    {&kContinue, "ButtonGiveUp", "panelGameOver", "", kIdle, Runs},
    {&kCard, "Close", "panelConti", "red", kIdle, Runs},
    {&kCard, "back", "panelConti", "red", kIdle, Runs},
    {&kResumeCount, "back", "QuitPanel", "blue", kIdle, Still},
    {&kResumeCount, "PauseButton", "PausePanel", "blue", kIdle, Still},
    // A finished game is never paused; the key closes screens first.
    {&kGameOver, "back", "QuitPanel", "", kIdle, Still},
    {&kQuitOverGameOver, "ButtonQuitNo", "panelGameOver", "", kIdle, Runs},
    {&kQuitOverGameOver, "back", "panelGameOver", "", kIdle, Runs},
    {&kGameOver, "ButtonLeaderboard", "panelLeaderboard", "", kIdle, Runs},
    {&kGameOver, "ButtonRetry", "ride", "", kIdle, Runs},
    {&kLeaderboard, "back", "panelGameOver", "", kIdle, Runs},
    {&kLeaderboard, "ButtonCloseLeaderboard", "panelGameOver", "", kIdle, Runs},
    {&kAchievements, "back", "panelGameOver", "", kIdle, Runs},
    {&kShare, "back", "panelGameOver", "", kIdle, Runs},
    {&kClear, "back", "QuitPanel", "", kIdle, Still},
    {&kQuitOverClear, "ButtonQuitNo", "panelclear", "", kIdle, Runs},
};

class PanelFlows : public ::testing::TestWithParam<Flow> {};

TEST_P(PanelFlows, LeadWhereThePlayerLooks) {
  const Flow& f = GetParam();
  Game g(f.from->stage);
  ASSERT_TRUE(g.loaded);
  f.from->reach(g);
  if (HasFatalFailure()) return;
  ASSERT_EQ(g.top(), f.from->top) << "the start, " << f.from->what;
  g.input(f.input);
  const double before = g.engine.time().time;
  g.run(0.25);
  EXPECT_EQ(g.top(), f.top);
  EXPECT_EQ(g.counts(), f.counts);
  if (g.top().rfind("scene ", 0) != 0) {
    EXPECT_EQ(game::liveRun().state, f.state);
  }
  EXPECT_EQ(g.engine.time().time > before, f.clock == Runs)
      << (f.clock == Runs ? "game time should run" : "game time should stand still");
}

INSTANTIATE_TEST_SUITE_P(Each, PanelFlows, ::testing::ValuesIn(kFlows), flowName);

// The numbers the run's countdown shows from now until it is put away, each
// once, and for how long (real time) it showed.
struct Shown {
  std::vector<std::string> numbers;
  double seconds = 0;
};
Shown watchCount(Game& g, double limit) {
  Shown out;
  const Text* label = g.find("CountOj")->getComponent<Text>();
  for (int i = 0; i < limit / kDt && g.runCount(); ++i) {
    if (out.numbers.empty() || out.numbers.back() != label->text())
      out.numbers.push_back(label->text());
    g.engine.step(kDt);
    out.seconds += kDt;
  }
  return out;
}

// The advert watched to its end buys the resume: 3, 2, 1 of a second each,
// taking over from the give-up count the advert froze, and a short GO as the
// ride moves again.
TEST(ContinueFlow, TheResumeCountReadsThreeTwoOneOverThreeSeconds) {
  Game g(3);
  advertCard(g);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(
      g.until([&] { return g.runCount() && g.runCount()->go() == CountStart::kGoResume; }, 7));
  const Shown s = watchCount(g, 6);
  EXPECT_EQ(s.numbers, (std::vector<std::string>{"3", "2", "1", "GO!"}));
  EXPECT_NEAR(s.seconds, 3.6, 0.1);
  g.run(0.1);
  EXPECT_EQ(game::liveRun().state, RunState::Running);
}

// An advert closed early gives the player the offer back, its red count
// where the advert froze it; asked again and watched, it pays.
TEST(ContinueFlow, AnAdvertClosedEarlyBringsTheOfferBackAndItCanBeTakenAgain) {
  Game g(3);
  continueOffer(g);
  ASSERT_FALSE(HasFatalFailure());
  // A little into the red count's "3".
  ASSERT_TRUE(g.until([&] { return g.runCount()->count() == 3; }, 3));
  g.run(0.2);
  g.input("ButtonConti");
  ASSERT_TRUE(g.showing("AdCard"));
  g.run(2);
  g.engine.input().pushPress("Close");
  g.run(3 * kDt);
  ASSERT_TRUE(g.showing("panelConti"));
  ASSERT_NE(g.runCount(), nullptr);
  EXPECT_EQ(g.runCount()->go(), CountStart::kGoGameOver);
  EXPECT_EQ(g.runCount()->count(), 3) << "the count runs on where it stood";
  ASSERT_TRUE(g.until([&] { return g.showing("ButtonConti"); }, 2)) << "the button comes back";
  g.input("ButtonConti");
  ASSERT_TRUE(g.showing("AdCard")) << "a new advert was ready";
  ASSERT_TRUE(g.until([] { return game::liveRun().state == RunState::Running; }, 10));
  EXPECT_EQ(game::liveRun().continues, 2);
}

// --- the settings, as they act on the ride ------------------------------------

void openSettings(Game& g) {
  kSettings.reach(g);
  ASSERT_TRUE(g.showing("SettingsPanel"));
}

// A ride begun on the old progress must not store it back at its clear.
TEST(SettingsFlow, AResetOverARideStartsTheGameAfreshAndItsClearStoresStageTwo) {
  Game g(23);
  g.engine.settings().setInt("topstage", 30);
  openSettings(g);
  ASSERT_FALSE(HasFatalFailure());
  g.input("ButtonReset");
  g.input("ButtonResetYes");
  EXPECT_EQ(game::liveRun().stage, 1);
  EXPECT_EQ(g.engine.settings().getInt("topstage", -1), 30) << "the best stage is kept";
  ASSERT_TRUE(g.until([&] { return g.showing("paneltuto01"); }, 10));
  g.input("ButtonGo");
  ASSERT_TRUE(g.until([] { return game::liveRun().state == RunState::Running; }, 10));
  game::liveRun().state = RunState::StageCleared;
  g.run(1);
  EXPECT_EQ(g.engine.settings().getInt("gamecycle", -1), 1);
  EXPECT_EQ(g.engine.settings().getInt("stageadd", -1), 2);
}

// The effects' levels given to the mixer; the sound bed has a level of its own.
struct LevelLog : AudioBackend {
  std::vector<float> levels;
  void playOneShot(const void*, const std::string& clip, float volume) override {
    if (clip.find("music") == std::string::npos && clip.find("wind") == std::string::npos)
      levels.push_back(volume);
  }
  void stopSource(const void*) override {}
};

// Each press of the level's buttons sounds at the level it sets.
TEST(SettingsFlow, TheEffectsButtonsChangeWhatTheMixerIsGiven) {
  Game g(3);
  auto b = std::make_unique<LevelLog>();
  LevelLog* log = b.get();
  g.engine.audio().setBackend(std::move(b));
  openSettings(g);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(log->levels.empty());
  const float full = log->levels.back();  // the Settings button's own sound
  g.input("ButtonVolumeDown");
  g.input("ButtonVolumeDown");
  EXPECT_NEAR(log->levels.back(), full * 0.8f, 1e-6);
  g.input("ButtonVolumeUp");
  EXPECT_NEAR(log->levels.back(), full * 0.9f, 1e-6);
  g.input("ButtonSettingsClose");
  EXPECT_NEAR(log->levels.back(), full * 0.9f, 1e-6) << "and so does every sound after";
}

// The panel's switch is what the skier's hits read: with it on, a tree
// knocks without shaking the view.
TEST(SettingsFlow, ReducedMotionFromThePanelTakesTheShakeAway) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    Game g(3);
    openSettings(g);
    ASSERT_FALSE(HasFatalFailure());
    if (reduced) g.input("ButtonMotion");
    g.input("ButtonSettingsClose");
    g.input("ButtonResume");
    ASSERT_TRUE(g.until([] { return game::liveRun().state == RunState::Running; }, 5));
    g.find("ch")->getComponent<game::Skier>()->TouchTree();
    g.engine.step(kDt);
    const auto* shake = g.find("camera")->getComponent<Animator>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->currentState() == "camshake", !reduced);
  }
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// The back key is a press: opening the quit panel and closing it again are
// heard as the low "down" press, as the panel's No button is.
TEST(PressSounds, TheBackKeyIsHeardOpeningAndClosingTheQuitPanel) {
  Game g(1);
  ASSERT_TRUE(g.loaded);
  test::TraceCapture trace(g.engine.trace());
  g.input("back");
  ASSERT_TRUE(g.showing("QuitPanel"));
  EXPECT_EQ(trace.count("sound", "clip", "buttondown"), 1);
  g.input("back");
  EXPECT_FALSE(g.showing("QuitPanel"));
  EXPECT_EQ(trace.count("sound", "clip", "buttondown"), 2);
}

}  // namespace
}  // namespace fl
