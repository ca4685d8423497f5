/*
 * Sends scores and achievements to the platform's game services. The session's first awake() fills
 * the identifiers, activates the services, asks for sign-in, builds the achievement list and then
 * reports again what the stored best stage shows was reached. The reports are static and find
 * their state through the current engine, so they need no manager object. An accepted achievement
 * sets its stored flag, which resendReached() checks at a later first load.
 */
#include "game/services/LeaderboardManager.h"

#include <array>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "game/services/GameServiceIds.h"
#include "game/shared/StoredKeys.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {

constexpr double kComplete = 100.0;

// Answers may arrive when no engine is left (a run that ended with them out).
template <class Fill>
void trace(Fill&& fill) {
  if (Engine* e = Engine::current()) e->trace().emit("services", std::forward<Fill>(fill));
}

GameServices& services() {
  return Platform::current().gameServices();
}

// An empty field leaves the identifier as it was instead of erasing it.
void setIfGiven(std::string& id, const std::string& configured) {
  if (!configured.empty()) id = configured;
}

// What the first load leaves for the rest of the session.
struct SignIn {
  bool loaded = false;
  std::array<std::string, 5> achievements;
};

}  // namespace

void LeaderboardManager::reflect(TypeBuilder<LeaderboardManager>& t) {
  t.field("leaderboardHighStage", &LeaderboardManager::leaderboardHighStage)
      .field("achievementStage20", &LeaderboardManager::achievementStage20)
      .field("achievementStage40", &LeaderboardManager::achievementStage40)
      .field("achievementStage60", &LeaderboardManager::achievementStage60)
      .field("achievementStage80", &LeaderboardManager::achievementStage80)
      .field("achievementStage99", &LeaderboardManager::achievementStage99)
      .op("ShowLeaderboard", &LeaderboardManager::ShowLeaderboard)
      .op("ShowAchievement", &LeaderboardManager::ShowAchievement);
}

void LeaderboardManager::awake() {
  // A reference into the session's state: setting it below marks the step done for managers woken
  // later in this world, not just for this object.
  bool& loaded = world().session<SignIn>().loaded;
  if (loaded) return;
  loaded = true;
  GameServiceIds& ids = GameServiceIds::of(world());
  setIfGiven(ids.leaderboard_frostline_high_stage, leaderboardHighStage);
  setIfGiven(ids.achievement_stage_20, achievementStage20);
  setIfGiven(ids.achievement_stage_40, achievementStage40);
  setIfGiven(ids.achievement_stage_60, achievementStage60);
  setIfGiven(ids.achievement_stage_80, achievementStage80);
  setIfGiven(ids.achievement_stage_99, achievementStage99);

  services().activate();
  trace([](nlohmann::json& j) { j["op"] = "activate"; });
  AuthenticateToGameCenter();
  // Must follow the setIfGiven() calls, whose results it copies, and come before resendReached():
  // ReportAchievement() reads this list, and with the two swapped the milestones would go out with
  // empty identifiers.
  SetAchieveId();
  resendReached();
}

void LeaderboardManager::resendReached() {
  const Settings& s = engine().settings();
  const int top = readStored(s, stored::kTopStage);
  if (top <= stored::kTopStage.defaultValue) return;  // nothing was ever recorded
  ReportScore(top, GameServiceIds::of(world()).leaderboard_frostline_high_stage);
  // The order must match the list SetAchieveId() builds, because the row's index plus one is the
  // achievement number reported.
  static constexpr std::array<std::pair<int, const StoredKey*>, 5> kMilestones{{
      {20, &stored::kAch01},
      {40, &stored::kAch02},
      {60, &stored::kAch03},
      {80, &stored::kAch04},
      {99, &stored::kAch05},
  }};
  // With a best stage of 65 and only the first flag set, rows 1 and 2 (stages 40 and 60) are
  // reported as achievements 2 and 3; 80 and 99 lie above 65 and are left out.
  for (int i = 0; i < 5; ++i)
    if (top >= kMilestones[i].first && readStored(s, *kMilestones[i].second) == 0)
      ReportAchievement(i + 1);
}

void LeaderboardManager::AuthenticateToGameCenter() {
  trace([](nlohmann::json& j) { j["op"] = "authenticate"; });
  services().authenticate([](bool ok) {
    trace([ok](nlohmann::json& j) {
      j["op"] = "authenticate";
      j["ok"] = ok;
    });
  });
}

// Copies the values, so an identifier changed in GameServiceIds afterwards does not reach
// achieveId() until this runs again.
void LeaderboardManager::SetAchieveId() {
  Engine* e = Engine::current();
  if (!e) return;
  const GameServiceIds& ids = GameServiceIds::of(*e);
  std::array<std::string, 5>& a = e->session<SignIn>().achievements;
  a[0] = ids.achievement_stage_20;
  a[1] = ids.achievement_stage_40;
  a[2] = ids.achievement_stage_60;
  a[3] = ids.achievement_stage_80;
  a[4] = ids.achievement_stage_99;
}

void LeaderboardManager::ReportScore(std::int64_t score, const std::string& leaderboardID) {
  // Holds its own copies because the answer can come after this call has returned. Request and
  // answer share it, so their traces carry the same fields and differ only by "ok".
  const auto fill = [score, leaderboardID](nlohmann::json& j) {
    j["op"] = "report_score";
    j["score"] = score;
    j["leaderboard"] = leaderboardID;
  };
  trace(fill);
  // A refused post waits in the services' outbox and is sent again after the
  // next success or at the next start; the game itself asks only once.
  services().reportScore(score, leaderboardID, [fill](bool ok) {
    trace([&](nlohmann::json& j) {
      fill(j);
      j["ok"] = ok;
    });
  });
}

// The range check comes before the subtraction and cast: 0 would otherwise become a huge index.
// Achievement 1 is entry 0, stage 20.
const std::string* LeaderboardManager::achieveId(int bonusB) {
  Engine* e = Engine::current();
  if (!e || bonusB < 1 || bonusB > 5) return nullptr;
  return &e->session<SignIn>().achievements[std::size_t(bonusB - 1)];
}

void LeaderboardManager::ReportAchievement(int bonusB) {
  const std::string* id = achieveId(bonusB);
  if (!id) return;
  // Captures the string itself, not the pointer, which leads into session state that may be gone
  // when the answer arrives.
  const auto fill = [bonusB, id = *id](nlohmann::json& j) {
    j["op"] = "report_achievement";
    j["bonus"] = bonusB;
    j["achievement"] = id;
    j["progress"] = kComplete;
  };
  trace(fill);
  services().reportProgress(*id, kComplete, [fill, bonusB](bool ok) {
    trace([&](nlohmann::json& j) {
      fill(j);
      j["ok"] = ok;
    });
    if (!ok) return;
    // The engine is looked up anew, as the one that sent the report may have ended. One digit is
    // enough for the key because achieveId() has already refused numbers outside 1 to 5: 3 gives
    // "ach03", the flag that also sets off the toast.
    if (Engine* e = Engine::current()) e->settings().setInt("ach0" + std::to_string(bonusB), 1);
  });
}

void LeaderboardManager::ShowLeaderboard() {
  AuthenticateToGameCenter();
  const std::string& id = GameServiceIds::of(world()).leaderboard_frostline_high_stage;
  // The sign-in's answer is not consulted; the trace records what this call itself returned.
  const bool shown = services().showLeaderboard(id);
  trace([&](nlohmann::json& j) {
    j["op"] = "show_leaderboard";
    j["leaderboard"] = id;
    j["shown"] = shown;
  });
}

void LeaderboardManager::ShowAchievement() {
  AuthenticateToGameCenter();
  const bool shown = services().showAchievements();
  trace([&](nlohmann::json& j) {
    j["op"] = "show_achievements";
    j["shown"] = shown;
  });
}

}  // namespace fl::game
