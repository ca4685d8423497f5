#pragma once
// The identifiers that the game-services platform issued for this game. They
// are configuration, not code: the scene's LeaderboardManager carries them
// and its first load fills in the world's copy, so they are empty until then.
// The world keeps them for the whole session, across scene loads.
#include <string>

#include "engine/core/World.h"

namespace fl::game {

struct GameServiceIds {
  std::string achievement_stage_20;
  std::string achievement_stage_40;
  std::string achievement_stage_60;
  std::string achievement_stage_80;
  std::string achievement_stage_99;
  std::string leaderboard_frostline_high_stage;

  /// The identifiers `w` has been given.
  static GameServiceIds& of(World& w) { return w.session<GameServiceIds>(); }
};

}  // namespace fl::game
