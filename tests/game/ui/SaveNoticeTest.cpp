/*
 * Makes the settings reader fail, loads the "start" scene twice in one engine and checks that the
 * notice panel is active after the first load only. The trace runs across both loads, so its
 * single "notice" event shows that the memory of the notice outlives the scene's objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/BoundedFile.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/ui/SaveNotice.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

// The splash scene comes back after every return to the title; the player
// hears of a save the game can't read once in the session all the same.
TEST(SaveNotice, IsGivenOnceASessionThoughItsSceneComesBack) {
  registerEngineTypes();
  registerGameTypes();
  ContentDB db;
  db.load(FROSTLINE_CONTENT_DIR);
  const test::ScratchFolder dir("notice");
  Engine engine;
  engine.setLogToStderr(false);
  engine.setContent(&db);
  test::TraceCapture trace{engine.trace()};
  Settings& settings = engine.settings();
  // Set before open(), so that opening the folder already meets the failure.
  settings.setReader([](const std::string&, std::size_t, std::string&, std::string& why) {
    why = "permission denied";
    return FileRead::Failed;
  });
  settings.open(dir.string());
  ASSERT_EQ(settings.problem(), SaveProblem::Unreadable);

  ASSERT_TRUE(engine.scenes().loadNow("start"));
  engine.step(1 / 60.f);
  SceneObject* panel = engine.findAny("SaveNoticePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  engine.find("SaveNotice")->getComponent<SaveNotice>()->Close();

  // The second visit goes through load() and two steps, where the first used loadNow().
  ASSERT_TRUE(engine.scenes().load("start"));
  engine.step(1 / 60.f);
  engine.step(1 / 60.f);
  // Looked up anew for the second load; findAny also returns an inactive panel.
  panel = engine.findAny("SaveNoticePanel");
  ASSERT_NE(panel, nullptr) << "the splash is back";
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(trace.events("notice").size(), 1u);
}

}  // namespace
}  // namespace fl::game
