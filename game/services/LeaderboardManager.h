#pragma once
// The game's side of the game-services platform: signs the player in, posts
// the best stage, reports the five stage achievements and opens the
// platform's two screens. The run controller decides when to report; two
// buttons open the screens.
//
// Contract:
//  - The first LeaderboardManager woken in the session (the world's) runs
//    the first-load step (activate the platform, sign in, fill the
//    identifiers); later ones and later scenes skip it. The identifiers come
//    from its content fields (into the world's GameServiceIds) and then into the
//    achievements' list (achieveId), so reports made before any manager woke
//    go out with empty identifiers and are refused. Both outlive the scene.
//  - Reports are fire-and-forget; their answers come back at the start of a
//    later frame (the platform's answer queue). An achievement accepted by
//    the platform stores its flag "ach01".."ach05" = 1 then; a rejected one
//    stores nothing: the services send it again from their outbox, and
//    the next first load reports it while its flag is 0.
//  - The best stage is stored in the settings before it is posted, and the
//    post waits in the services' own file: a kill between the two writes
//    would leave a record the platform never heard of, and a milestone
//    passed is never reached again. So the first-load step posts the stored
//    best stage again (when it is above the first) and reports every
//    milestone at or below it whose flag is still 0; a service that holds
//    them already answers at once and stores nothing.
//  - Every request and every answer is traced as "services" {op, ...}; an
//    answer carries "ok".
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class LeaderboardManager : public Behaviour {
 public:
  static void reflect(TypeBuilder<LeaderboardManager>& t);

  // --- configuration: the platform's identifiers for this game -------------
  std::string leaderboardHighStage;
  std::string achievementStage20, achievementStage40, achievementStage60, achievementStage80,
      achievementStage99;

  /// The first-load step, once per session.
  void awake() override;

  /// Starts the sign-in of the local player; the answer is only traced.
  static void AuthenticateToGameCenter();
  /// Copies the live world's GameServiceIds into the achievements' list.
  static void SetAchieveId();
  /// Posts `score` to `leaderboardID`; the answer is only traced.
  static void ReportScore(std::int64_t score, const std::string& leaderboardID);
  /// Reports achievement `bonusB` (1..5) complete; anything else does nothing.
  static void ReportAchievement(int bonusB);
  /// A new sign-in, then at once the best-stage leaderboard screen.
  void ShowLeaderboard();
  /// A new sign-in, then at once the achievements screen.
  void ShowAchievement();

  /// The identifier of achievement `bonusB` (1..5) in stage order (20, 40,
  /// 60, 80, 99), empty until SetAchieveId; null for any other number or
  /// without a live engine.
  static const std::string* achieveId(int bonusB);

 private:
  /// Posts again what the stored best stage says was reached (see above).
  void resendReached();
};

}  // namespace fl::game
