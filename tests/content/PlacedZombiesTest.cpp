// The zombies a course places (check 0) take the playfield's bound from the
// spawn anchor when their layout first wakes, which is during the game
// scene's set-up, before any running frame has copied the anchor's place.
// On the first set-up after launch they must still know the track's width,
// and a later set-up must keep the anchor's last value.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/ZombieKind.h"
#include "platform/HeadlessPlatform.h"
#include "tests/game/TestRun.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using game::GameManager;

class PlacedZombies : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineTypes();
    game::registerGameTypes();
    db.load(FROSTLINE_CONTENT_DIR);
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.settings().open(dir.string());
    // Stage 7 places zombies on its course, two within the first cycle's length.
    engine.settings().setInt("gamecycle", 1);
    engine.settings().setInt("stageadd", 7);
    Platform::set(std::make_unique<HeadlessPlatform>());
  }
  void TearDown() override { Platform::set(nullptr); }

  /// The course's own zombies that are awake.
  std::vector<game::CommonZombie*> placed() {
    std::vector<game::CommonZombie*> out;
    engine.forEachObject([&](SceneObject& o) {
      auto* z = o.getComponent<game::CommonZombie>();
      auto* c = o.getComponent<game::ZombieKind>();
      if (z && c && c->kind == 0 && o.activeInHierarchy()) out.push_back(z);
    });
    return out;
  }

  fl::test::ScratchFolder dir{"placed"};
  ContentDB db;
  Engine engine;
};

TEST_F(PlacedZombies, KnowTheTrackOnTheFirstSetUpAfterLaunch) {
  ASSERT_TRUE(engine.scenes().loadNow("game"));
  for (int i = 0; i < 10; ++i) engine.step(1 / 60.0f);
  const auto zombies = placed();
  ASSERT_EQ(zombies.size(), 2u);
  for (const game::CommonZombie* z : zombies) {
    // A zero bound puts a running zombie back onto the slope's middle at
    // every step, whichever way it runs.
    EXPECT_FLOAT_EQ(z->bound().x, 8.6f) << "the track's half-width";
  }
}

TEST_F(PlacedZombies, ALaterSetUpKeepsTheAnchorsLastValue) {
  ASSERT_TRUE(engine.scenes().loadNow("game"));
  engine.step(1 / 60.0f);
  const Vec3 last{8.6f, -140, 50};
  game::liveRun().spawnAnchor = last;
  // Back to the game scene from elsewhere: the run's values outlive the scene.
  ASSERT_TRUE(engine.scenes().loadNow("game"));
  engine.step(1 / 60.0f);
  EXPECT_EQ(game::liveRun().spawnAnchor, last) << "only a running frame moves it";
  for (const game::CommonZombie* z : placed()) EXPECT_EQ(z->bound(), last);
}

}  // namespace
}  // namespace fl
