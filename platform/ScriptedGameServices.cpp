/*
 * Decides from the current mode whether a call succeeds, notes the call with that result, and
 * keeps accepted posts in the in-memory records. Sign-in and posts pass the result on through
 * answer(), while the two screens return it directly and are presented from the same records the
 * posts fill.
 */
#include "platform/ScriptedGameServices.h"

#include <utility>

namespace fl {

std::optional<ServicesMode> parseServicesMode(std::string_view s) {
  if (s == "ok") return ServicesMode::Ok;
  if (s == "fail") return ServicesMode::Fail;
  if (s == "offline") return ServicesMode::Offline;
  return std::nullopt;
}

ScriptedGameServices::ScriptedGameServices(MainThreadQueue& answers, ServicesMode mode,
                                           DesktopGameServices::Clock clock)
    : GameServices(answers), mode_(mode), clock_(std::move(clock)) {
  // The default argument does not cover a caller that passes an empty clock, and the posts call
  // clock_ without checking it.
  if (!clock_) clock_ = DesktopGameServices::systemClock;
}

void ScriptedGameServices::rememberCalls(bool on) {
  remember_ = on;
  // Swapping with a temporary also gives back the list's memory, which clear() would keep.
  if (!on) std::vector<Call>().swap(calls_);
}

void ScriptedGameServices::note(Call c) {
  if (remember_) calls_.push_back(std::move(c));
}

void ScriptedGameServices::activate() {
  note({"activate", {}, 0, mode_ != ServicesMode::Offline});
}

void ScriptedGameServices::authenticate(Done done) {
  const bool ok = mode_ != ServicesMode::Offline;
  note({"authenticate", {}, 0, ok});
  answer(std::move(done), ok);
}

void ScriptedGameServices::reportScore(std::int64_t score, const std::string& leaderboard,
                                       Done done) {
  // A post without an id is rejected even in Ok mode, and still noted.
  const bool ok = mode_ == ServicesMode::Ok && !leaderboard.empty();
  note({"score", leaderboard, double(score), ok});
  // Stored before answer() is called, so a callback that looks at the records finds this score.
  if (ok) records_.addScore(leaderboard, score, clock_());
  answer(std::move(done), ok);
}

void ScriptedGameServices::reportProgress(const std::string& achievement, double percent,
                                          Done done) {
  const bool ok = mode_ == ServicesMode::Ok && !achievement.empty();
  note({"progress", achievement, percent, ok});
  if (ok) records_.setProgress(achievement, percent, clock_());
  answer(std::move(done), ok);
}

bool ScriptedGameServices::showLeaderboard(const std::string& leaderboard) {
  // Offline stops before present() is called; Fail still opens the screen.
  const bool ok =
      mode_ != ServicesMode::Offline && present(ServicesScreen::Leaderboard, records_, leaderboard);
  note({"leaderboard", leaderboard, 0, ok});
  return ok;
}

bool ScriptedGameServices::showAchievements() {
  const bool ok =
      mode_ != ServicesMode::Offline && present(ServicesScreen::Achievements, records_, {});
  note({"achievements", {}, 0, ok});
  return ok;
}

}  // namespace fl
