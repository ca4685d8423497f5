/*
 * Drives an AchievementToast on a stepped engine and checks when its note shows, in what order and
 * for how long. A test sets an "ach0N" setting to 1 to stand for an accepted achievement, steps
 * frames, then reads the note, its label and the captured trace. Flags meant to count as old go
 * through the rig's constructor, which stores them before the toast wakes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/services/AchievementToast.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1 / 60.0f;

struct ToastRig {
  fs::path dir =
      fs::temp_directory_path() / ("frostline-toast-" + std::to_string(std::random_device{}()));
  Engine engine;
  SceneObject* note = nullptr;
  Text* label = nullptr;
  AchievementToast* toast = nullptr;
  // Each character of flags names one achievement already unlocked: "1" stores ach01 = 1.
  explicit ToastRig(const char* flags = "") {
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.settings().open(dir.string());
    for (const char* c = flags; *c; ++c) engine.settings().setInt(std::string("ach0") + *c, 1);
    note = &engine.createObject("note");
    label = &engine.createObject("label").addComponent<Text>();
    label->object().setParent(note);
    SceneObject& o = engine.createObject("toast");
    // The object stays inactive until the toast's fields are filled, so it wakes with its panel,
    // ids and texts in place.
    o.setActive(false);
    o.addComponent<AudioSource>();
    toast = &o.addComponent<AchievementToast>();
    toast->panel = note;
    toast->label = &label->object();
    toast->ids = {"a20", "a40", "a60", "a80", "a99"};
    toast->texts = {"t20", "t40", "t60", "t80", "t99"};
    toast->chime = {"achievement"};
    toast->seconds = 1;
    o.setActive(true);
  }
  ~ToastRig() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Rounds to the nearest whole frame: 0.5 s is 30 steps, and kDt itself is exactly one.
  void run(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) engine.step(kDt);
  }
  void unlock(int k) { engine.settings().setInt("ach0" + std::to_string(k), 1); }
};

// An achievement the services accept shows its note at once, traced with its
// id and heard, for its time and no longer.
TEST(AchievementToast, AnUnlockShowsItsNoteForItsTime) {
  ToastRig r;
  test::TraceCapture trace(r.engine.trace());
  r.run(0.5f);
  EXPECT_FALSE(r.note->activeSelf()) << "nothing unlocked, nothing shown";
  r.unlock(2);
  r.run(kDt);
  EXPECT_TRUE(r.note->activeSelf());
  EXPECT_EQ(r.label->text(), "t40");
  const auto toasts = trace.events("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["achievement"], "a40");
  EXPECT_EQ(trace.count("sound", "clip", "achievement"), 1);
  // With seconds = 1, this is 49 frames after the unlock, about 0.82 s; the next run brings it to
  // 67, about 1.12 s.
  r.run(0.8f);
  EXPECT_TRUE(r.note->activeSelf());
  r.run(0.3f);
  EXPECT_FALSE(r.note->activeSelf());
  r.run(2);
  EXPECT_EQ(trace.events("toast").size(), 1u) << "an achievement is unlocked once";
}

// Two at once take turns; one already unlocked when the scene woke is old news.
TEST(AchievementToast, TwoAtOnceTakeTurnsAndOldOnesStayQuiet) {
  ToastRig r("1");
  test::TraceCapture trace(r.engine.trace());
  r.unlock(3);
  r.unlock(4);
  r.run(0.5f);
  // showing() counts from 1, so 3 is "a60" at index 2 of ids, and 0 means no note is up.
  EXPECT_EQ(r.toast->showing(), 3);
  r.run(1);
  EXPECT_EQ(r.toast->showing(), 4);
  r.run(1);
  EXPECT_EQ(r.toast->showing(), 0);
  const auto toasts = trace.events("toast");
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0]["achievement"], "a60");
  EXPECT_EQ(toasts[1]["achievement"], "a80");
}

// The note keeps real time: a clear panel holding game time still does not
// hold the note up.
TEST(AchievementToast, TheNoteKeepsRealTime) {
  ToastRig r;
  r.engine.time().timeScale = 0;
  r.unlock(1);
  r.run(1.2f);
  EXPECT_FALSE(r.note->activeSelf());
}

}  // namespace
}  // namespace fl::game
