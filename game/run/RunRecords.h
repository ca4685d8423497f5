#pragma once
// What the game keeps between launches and reports outside: the stored
// progress and best stage, the achievements, the leaderboard, the rating
// prompt and the outside links.
//
// Contract:
//  - load() reads the stored values at each set-up, the run's position
//    (`stageInCycle`, `cycle`) into the run context and the rest into
//    stored(); nothing else here reads the settings, and only a load
//    refreshes stored().
//  - topScore() runs when an attempt ends (a clear or a game over): a stage
//    past the stored best is stored and posted to the leaderboard at once,
//    and its "New record!" label waits for showNewRecord(), which the result
//    panel calls once it has opened. beginAttempt() forgets the record.
//  - reportAchievement() reports the achievement the stage just reached
//    unlocks, unless stored() has it unlocked already; the platform stores
//    it when it accepts.
//  - The rating prompt shows on stages 12, 32, 52, 72 and 92 until rated;
//    rating stores that and opens `storeLink`.
#include <string>

#include "engine/core/SceneObject.h"

namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;

class RunRecords {
 public:
  /// The stored values load() copied in.
  struct Stored {
    int topstage = 0, clear = 0, rate = 0;
    int ach01 = 0, ach02 = 0, ach03 = 0, ach04 = 0, ach05 = 0;
  };
  struct Links {
    const std::string& store;
    const std::string& otherGames;
  };

  RunRecords(Engine& engine, RunContext& run, const ObjectRef& newRecordLabel,
             const ObjectRef& ratePanel, Links links)
      : engine_(engine),
        run_(run),
        newRecordLabel_(newRecordLabel),
        ratePanel_(ratePanel),
        links_(links) {}

  /// The build's configured store page (FROSTLINE_STORE_LINK).
  static const char* configuredStoreLink();

  void load();
  void beginAttempt() { newRecord_ = false; }
  void topScore();
  void showNewRecord();
  /// Posts the run's stage to the best-stage leaderboard.
  void postToLeaderboard();
  void reportAchievement();
  /// The achievement (1..5) that the stage just reached unlocks and that is
  /// not unlocked yet; 0 when none.
  int dueAchievement() const;
  void showRatePanel();
  void rate();
  /// 1: the scene "opening"; 2: the scene "ending"; 3: the other-games page.
  void openLink(int which);

  const Stored& stored() const { return stored_; }

 private:
  Engine& engine_;
  RunContext& run_;
  const ObjectRef& newRecordLabel_;
  const ObjectRef& ratePanel_;
  Links links_;
  Stored stored_;
  // This attempt stored a new best stage; its label waits for the panel.
  bool newRecord_ = false;
};

}  // namespace fl::game
