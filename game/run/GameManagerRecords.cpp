// What the game keeps between launches: the stored progress and record, the
// rating prompt and the outside links.
#include <array>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/run/GameManager.h"
#include "game/run/StoredKeys.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardManager.h"
#include "platform/Platform.h"

namespace fl::game {

const char* GameManager::configuredStoreLink() {
  return FROSTLINE_STORE_LINK;
}

void GameManager::Data() {
  const Settings& s = engine().settings();
  rec_.topstage = readStored(s, stored::kTopStage);
  rec_.ach01 = readStored(s, stored::kAch01);
  rec_.ach02 = readStored(s, stored::kAch02);
  rec_.ach03 = readStored(s, stored::kAch03);
  rec_.ach04 = readStored(s, stored::kAch04);
  rec_.ach05 = readStored(s, stored::kAch05);
  // "tuto" is read with the rest but nothing depends on it: the tutorial
  // panels show on their stages at every attempt.
  (void)readStored(s, stored::kTuto);
  stageadd = readStored(s, stored::kStageAdd);
  gamecycle = readStored(s, stored::kGameCycle);
  rec_.clear = readStored(s, stored::kStageClear);
  rec_.rate = readStored(s, stored::kRate);
  SetStageCycle();
  LoadSceneAdd();
}

void GameManager::TopScore() {
  // Runs at the clear and at the game over themselves, not when their panels
  // finish opening: the clear panel's Next and the game-over panel's Retry
  // answer before that, and a quick tap must not cost the player a record.
  // The field itself stays: the next set-up reads the stored record again.
  if (stage <= rec_.topstage) return;
  engine().settings().setInt("topstage", stage);
  newRecord_ = true;
  SaveLeaderBoard();
}

void GameManager::ShowNewRecord() {
  // The label waits for the panel so that it lands on a finished panel.
  if (!newRecord_) return;
  if (auto* o = newRecordtext.get()) o->setActive(true);
}

void GameManager::SaveLeaderBoard() {
  LeaderboardManager::ReportScore(stage,
                                  GameServiceIds::of(world()).leaderboard_frostline_high_stage);
}

void GameManager::ArchievementCheck() {
  // The flags stay as loaded: the manager stores one when the platform
  // accepts its report, and the next set-up reads it.
  if (const int k = dueAchievement()) LeaderboardManager::ReportAchievement(k);
}

int GameManager::dueAchievement() const {
  struct Milestone {
    int stage;
    int Records::*unlocked;
    int id;
  };
  static constexpr std::array<Milestone, 5> kMilestones{{
      {20, &Records::ach01, 1},
      {40, &Records::ach02, 2},
      {60, &Records::ach03, 3},
      {80, &Records::ach04, 4},
      {99, &Records::ach05, 5},
  }};
  for (const auto& m : kMilestones)
    if (stage == m.stage && rec_.*m.unlocked == 0) return m.id;
  return 0;
}

void GameManager::SetRatePanel() {
  if (rec_.rate == 1) return;
  const bool ask = stage == 12 || stage == 32 || stage == 52 || stage == 72 || stage == 92;
  if (auto* o = panelrate.get()) o->setActive(ask);
}

void GameManager::OnRateButtonClick() {
  engine().settings().setInt("rate", 1);
  Platform::current().openUrl(storeLink);
}

void GameManager::GoLink(int a) {
  switch (a) {
    case 1:
      engine().scenes().load(scene_names::kOpening);
      break;
    case 2:
      engine().scenes().load(scene_names::kEnding);
      break;
    case 3:
      Platform::current().openUrl(otherGamesLink);
      break;
    default:
      break;
  }
}

}  // namespace fl::game
