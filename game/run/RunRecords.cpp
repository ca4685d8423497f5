#include "game/run/RunRecords.h"

#include <array>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardManager.h"
#include "game/shared/RunContext.h"
#include "game/shared/StoredKeys.h"
#include "platform/Platform.h"

namespace fl::game {

const char* RunRecords::configuredStoreLink() {
  return FROSTLINE_STORE_LINK;
}

void RunRecords::load() {
  const Settings& s = engine_.settings();
  stored_.topstage = readStored(s, stored::kTopStage);
  stored_.ach01 = readStored(s, stored::kAch01);
  stored_.ach02 = readStored(s, stored::kAch02);
  stored_.ach03 = readStored(s, stored::kAch03);
  stored_.ach04 = readStored(s, stored::kAch04);
  stored_.ach05 = readStored(s, stored::kAch05);
  // "tuto" is read with the rest but nothing depends on it: the tutorial
  // panels show on their stages at every attempt.
  (void)readStored(s, stored::kTuto);
  run_.stageInCycle = readStored(s, stored::kStageAdd);
  run_.cycle = readStored(s, stored::kGameCycle);
  stored_.clear = readStored(s, stored::kStageClear);
  stored_.rate = readStored(s, stored::kRate);
}

void RunRecords::topScore() {
  // Runs at the clear and at the game over themselves, not when their panels
  // finish opening: the clear panel's Next and the game-over panel's Retry
  // answer before that, and a quick tap must not cost the player a record.
  // The field itself stays: the next set-up reads the stored record again.
  if (run_.stage <= stored_.topstage) return;
  engine_.settings().setInt("topstage", run_.stage);
  newRecord_ = true;
  postToLeaderboard();
}

void RunRecords::showNewRecord() {
  // The label waits for the panel so that it lands on a finished panel.
  if (!newRecord_) return;
  if (auto* o = newRecordLabel_.get()) o->setActive(true);
}

void RunRecords::postToLeaderboard() {
  LeaderboardManager::ReportScore(run_.stage,
                                  GameServiceIds::of(engine_).leaderboard_frostline_high_stage);
}

void RunRecords::reportAchievement() {
  // The flags stay as loaded: the manager stores one when the platform
  // accepts its report, and the next set-up reads it.
  if (const int k = dueAchievement()) LeaderboardManager::ReportAchievement(k);
}

int RunRecords::dueAchievement() const {
  struct Milestone {
    int stage;
    int Stored::*unlocked;
    int id;
  };
  static constexpr std::array<Milestone, 5> kMilestones{{
      {20, &Stored::ach01, 1},
      {40, &Stored::ach02, 2},
      {60, &Stored::ach03, 3},
      {80, &Stored::ach04, 4},
      {99, &Stored::ach05, 5},
  }};
  for (const auto& m : kMilestones)
    if (run_.stage == m.stage && stored_.*m.unlocked == 0) return m.id;
  return 0;
}

void RunRecords::showRatePanel() {
  if (stored_.rate == 1) return;
  const bool ask = run_.stage == 12 || run_.stage == 32 || run_.stage == 52 || run_.stage == 72 ||
                   run_.stage == 92;
  if (auto* o = ratePanel_.get()) o->setActive(ask);
}

void RunRecords::rate() {
  engine_.settings().setInt("rate", 1);
  Platform::current().openUrl(links_.store);
}

void RunRecords::openLink(int which) {
  switch (which) {
    case 1:
      engine_.scenes().load(scene_names::kOpening);
      break;
    case 2:
      engine_.scenes().load(scene_names::kEnding);
      break;
    case 3:
      Platform::current().openUrl(links_.otherGames);
      break;
    default:
      break;
  }
}

}  // namespace fl::game
