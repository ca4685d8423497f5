/*
 * Checks the calls that carry the opening pictures along: showing the next picture, hiding the
 * current one, and leaving for the game. The cut calls switch objects at once, while Game() and
 * End() write settings at once and ask for a scene, which the tests look for after one engine
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/ui/OpeningSequence.h"

namespace fl::game {
namespace {

// One picture with the hooks on it, a second one waiting switched off as its `cut`, and content
// holding a one-object "game" scene so that the load has something to open.
struct Sequence {
  Engine engine;
  ContentDB db;
  SceneObject* cutObj = nullptr;
  SceneObject* next = nullptr;
  OpeningSequence* hooks = nullptr;

  Sequence() {
    registerGameTypes();
    engine.setLogToStderr(false);
    SceneDesc game;
    game.name = "game";
    ObjectDesc root;
    root.name = "game-root";
    game.roots.push_back(root);
    db.scenes["game"] = game;
    engine.setContent(&db);
    cutObj = &engine.createObject("cut1");
    next = &engine.createObject("cut2");
    next->setActive(false);
    hooks = &cutObj->addComponent<OpeningSequence>();
    hooks->cut = next;
  }
  // Steps once before reading the scene list, so that a load asked for by a hook has taken effect.
  std::vector<std::string> afterFrame() {
    engine.step(1.0f / 60);
    return engine.scenes().loadedScenes();
  }
};

using Names = std::vector<std::string>;

TEST(IntroHooks, CutsShowTheNextPictureAndHideThemselves) {
  Sequence s;
  s.hooks->OnCut();
  EXPECT_TRUE(s.next->activeSelf());
  EXPECT_TRUE(s.cutObj->activeSelf());
  // Put back off so that the check after OffCut() can tell hiding this picture from showing the
  // next.
  s.next->setActive(false);
  s.hooks->OffCut();
  EXPECT_FALSE(s.cutObj->activeSelf());
  EXPECT_FALSE(s.next->activeSelf());
  s.cutObj->setActive(true);
  s.hooks->OnOffCut();
  EXPECT_TRUE(s.next->activeSelf());
  EXPECT_FALSE(s.cutObj->activeSelf());
}

TEST(IntroHooks, GameMarksTheIntroSeenAndOpensTheGame) {
  Sequence s;
  s.hooks->Game();
  // The fallback is 0, so a 1 can only come from the hook having stored it.
  EXPECT_EQ(s.engine.settings().getInt("opencheck", 0), 1);
  EXPECT_EQ(s.afterFrame(), Names{"game"});
}

TEST(IntroHooks, EndSendsTheNextGameToStageOneHundredWhateverWasStored) {
  // Stored progress after the target, before it and exactly on it; all three must end at cycle 10,
  // stage 10.
  for (const auto& [cycle, stageInCycle] : {std::pair{11, 1}, {3, 4}, {10, 10}}) {
    SCOPED_TRACE(std::to_string(cycle) + "/" + std::to_string(stageInCycle));
    Sequence s;
    s.engine.settings().setInt("gamecycle", cycle);
    s.engine.settings().setInt("stageadd", stageInCycle);
    s.hooks->End();
    EXPECT_EQ(s.engine.settings().getInt("gamecycle", 0), 10);
    EXPECT_EQ(s.engine.settings().getInt("stageadd", 0), 10);
    EXPECT_EQ(s.afterFrame(), Names{"game"});
  }
}

}  // namespace
}  // namespace fl::game
