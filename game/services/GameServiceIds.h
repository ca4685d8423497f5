#pragma once
// The identifiers that the game-services platform issued for this game. They
// are configuration, not code: the scene's LeaderboardManager carries them
// and its first load fills these in, so they are empty until then.
#include <string>

namespace fl::game {

struct GameServiceIds {
  static inline std::string achievement_stage_20;
  static inline std::string achievement_stage_40;
  static inline std::string achievement_stage_60;
  static inline std::string achievement_stage_80;
  static inline std::string achievement_stage_99;
  static inline std::string leaderboard_frostline_high_stage;

  /// Empty again, as a fresh process has them (tests).
  static void reset() {
    achievement_stage_20.clear();
    achievement_stage_40.clear();
    achievement_stage_60.clear();
    achievement_stage_80.clear();
    achievement_stage_99.clear();
    leaderboard_frostline_high_stage.clear();
  }
};

}  // namespace fl::game
