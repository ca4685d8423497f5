#pragma once
// Game services that answer as a script says, for headless runs and tests:
//   Ok       sign-in and every post succeed; posts are kept in memory
//   Fail     sign-in succeeds, every post is rejected and nothing is kept
//   Offline  nothing can be reached: sign-in and posts fail, no screen opens
// The mode can change at any moment; an answer already asked for keeps the
// mode it was asked in. Each call is remembered in order for tests, unless
// told not to: a long headless run, which never reads them, would otherwise
// keep a growing list of every score it ever posted.
//
// The outbox lives in memory unless keepOutboxIn() names a data folder: it is
// then kept in that folder's services.json, as a phone's game keeps it, so a
// test can refuse a post in one run and see it sent in the next.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopGameServices.h"
#include "platform/GameServices.h"

namespace fl {

enum class ServicesMode { Ok, Fail, Offline };

/// "ok", "fail" or "offline"; nullopt for anything else.
std::optional<ServicesMode> parseServicesMode(std::string_view s);

class ScriptedGameServices : public GameServices {
 public:
  struct Call {
    std::string
        op;  ///< "activate", "authenticate", "score", "progress", "leaderboard", "achievements"
    std::string id;    ///< the leaderboard or achievement, when there is one
    double value = 0;  ///< the score or the percentage
    bool ok = false;   ///< what was (or will be) answered, or whether the screen opened
  };

  explicit ScriptedGameServices(
      MainThreadQueue& answers, ServicesMode mode = ServicesMode::Ok,
      DesktopGameServices::Clock clock = DesktopGameServices::systemClock);

  void setMode(ServicesMode m) { mode_ = m; }
  ServicesMode mode() const { return mode_; }
  const std::vector<Call>& calls() const { return calls_; }
  /// On (the default): calls() lists every call. Off: the list is emptied
  /// and stays empty; answers and records are the same either way.
  void rememberCalls(bool on);
  const GameRecords& records() const { return records_; }

  /// Keeps the outbox in DIR/services.json from now on, first taking in
  /// what a run before left there. False (with `why`) when that file can't
  /// be read; the outbox then stays in memory.
  bool keepOutboxIn(const std::string& dir, std::string* why = nullptr);

  void activate() override;
  void authenticate(Done done) override;
  bool showLeaderboard(const std::string& leaderboard) override;
  bool showAchievements() override;

 protected:
  void postScore(std::int64_t score, const std::string& leaderboard, Done done) override;
  void postProgress(const std::string& achievement, double percent, Done done) override;
  void keepOutbox() override;

 private:
  std::string outboxDir_;
  ServicesMode mode_;
  DesktopGameServices::Clock clock_;
  GameRecords records_;
  std::vector<Call> calls_;
  bool remember_ = true;
  void note(Call c);
};

}  // namespace fl
