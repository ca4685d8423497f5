/*
 * Answers sign-in, scores and progress from the mode in force when each is called. A call settles
 * its result, notes it for calls(), updates the in-memory records if it was accepted, then passes
 * the result to answer(). The outbox reaches the disk only once keepOutboxIn() has succeeded, and
 * activate() is what retries it.
 */
#include "platform/ScriptedGameServices.h"

#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"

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
  // An empty clock falls back to the system's, so accepted posts can call clock_() unchecked.
  if (!clock_) clock_ = DesktopGameServices::systemClock;
}

void ScriptedGameServices::rememberCalls(bool on) {
  remember_ = on;
  // The swap gives the list's storage back as well; clear() would keep its capacity.
  if (!on) std::vector<Call>().swap(calls_);
}

void ScriptedGameServices::note(Call c) {
  if (remember_) calls_.push_back(std::move(c));
}

bool ScriptedGameServices::keepOutboxIn(const std::string& dir, std::string* why) {
  std::string text, reason;
  // A missing file counts as an empty outbox. Any other failed read, or text that doesn't parse,
  // returns before outboxDir_ changes, so keepOutbox() doesn't start replacing a file whose posts
  // were never taken in.
  const FileRead read = readBoundedFile(dir + "/" + DesktopGameServices::kFileName,
                                        std::size_t(1) << 20, text, reason);
  if (read != FileRead::Ok && read != FileRead::Missing) {
    if (why) *why = reason;
    return false;
  }
  Outbox pending;
  if (read == FileRead::Ok && !GameRecords::fromJson(text, &reason, &pending)) {
    if (why) *why = reason;
    return false;
  }
  outboxDir_ = dir;
  restoreOutbox(pending);
  return true;
}

void ScriptedGameServices::keepOutbox() {
  if (outboxDir_.empty()) return;
  const Outbox pending = outbox();
  AtomicWriteError error;
  // The platform's records are its own, not this file's: only the outbox.
  if (!replaceFileAtomically(outboxDir_, DesktopGameServices::kFileName,
                             GameRecords{}.toJson(&pending), Replacing::RegularFile, &error))
    warn("cannot store the outbox: " + error.text());
}

void ScriptedGameServices::activate() {
  note({"activate", {}, 0, mode_ != ServicesMode::Offline});
  // Fail counts as reachable, so the retry runs in that mode too.
  if (mode_ != ServicesMode::Offline) retryOutbox();
}

void ScriptedGameServices::authenticate(Done done) {
  const bool ok = mode_ != ServicesMode::Offline;
  note({"authenticate", {}, 0, ok});
  answer(std::move(done), ok);
}

void ScriptedGameServices::postScore(std::int64_t score, const std::string& leaderboard,
                                     Done done) {
  const bool ok = mode_ == ServicesMode::Ok && !leaderboard.empty();
  // Call::value is a double, so a score beyond 2^53 may be listed rounded; records_ gets the exact
  // integer.
  note({"score", leaderboard, double(score), ok});
  if (ok) records_.addScore(leaderboard, score, clock_());
  answer(std::move(done), ok);
}

void ScriptedGameServices::postProgress(const std::string& achievement, double percent, Done done) {
  const bool ok = mode_ == ServicesMode::Ok && !achievement.empty();
  note({"progress", achievement, percent, ok});
  if (ok) records_.setProgress(achievement, percent, clock_());
  answer(std::move(done), ok);
}

bool ScriptedGameServices::showLeaderboard(const std::string& leaderboard) {
  // Offline short-circuits before present() is called. Fail still opens the screen, over whatever
  // records_ holds.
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
