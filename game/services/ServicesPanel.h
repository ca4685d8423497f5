#pragma once
// The game-services screens a desktop shows in the game: the best stages
// posted to the leaderboard, each with its date, and the five achievements
// with their pictures, locked or unlocked with the date. It presents for the
// installed game services from the moment it wakes until it is destroyed.
//
// Content gives the two panels (inactive) and, for each, the objects it
// fills: up to ten leaderboard rows (a row object, its stage label and its
// date label; rows beyond the scores posted are switched off, and `emptyText`
// shows when there are none) and five achievement rows (picture, lock and
// state label, in stage order).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "platform/GameServices.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class ServicesPanel : public Behaviour {
 public:
  static void reflect(TypeBuilder<ServicesPanel>& t);

  ObjectRef leaderboardPanel, achievementsPanel;
  std::vector<ObjectRef> rows, rowStages, rowDates;
  ObjectRef emptyText;
  std::vector<ObjectRef> achievementPictures, achievementLocks, achievementStates;
  std::string stagePrefix = "Stage ";
  std::string lockedText = "Locked";
  std::string unlockedPrefix = "Unlocked ";
  /// Tint of a locked achievement's picture.
  Color lockedTint{0.55f, 0.6f, 0.7f, 1};

  void awake() override;
  void onDestroy() override;

  /// Fills and opens one screen (the other one closes).
  void Present(ServicesScreen screen, const GameRecords& records, const std::string& leaderboard);
  /// Closes both screens.
  void CloseScreens();

  /// A moment as the player's local date, "2024-05-01".
  static std::string localDate(std::int64_t secondsSince1970);

 private:
  void fillLeaderboard(const GameRecords& records, const std::string& leaderboard);
  void fillAchievements(const GameRecords& records);
  GameServices* registeredWith_ = nullptr;
};

}  // namespace fl::game
