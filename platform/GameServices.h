#pragma once
// A game-services platform as the game uses it: sign-in of the local player,
// score posts to a leaderboard, achievement progress, and the platform's own
// leaderboard and achievements screens.
//
// Contract:
//  - Every completion callback is called exactly once, with the platform's
//    success flag, on the game's thread: the answer is posted to the
//    MainThreadQueue the service was made with and runs when the frame loop
//    delivers it (the start of the next frame), never inside the call that
//    asked. Callbacks may be empty.
//  - A service keeps no reference to what a callback captures beyond that
//    one call; a callback that outlives its engine must check for one.
//  - A score post or an achievement report goes to the outbox first and
//    leaves it only when the platform confirms it. What is left there is
//    sent again when the service is activated (the next start) and after
//    the next confirmed post. A service that keeps files keeps its outbox
//    there (keepOutbox), so a refusal or a kill before the answer loses
//    nothing. Retries answer nobody: the game was told of the first try.
//  - The screens are drawn by the game (the desktop has no platform UI of
//    its own): showing one calls the presenter that the game set, with the
//    records to show. Without a presenter nothing is shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/GameRecords.h"
#include "platform/MainThreadQueue.h"

namespace fl {

enum class ServicesScreen { Leaderboard, Achievements };

class GameServices {
 public:
  using Done = std::function<void(bool ok)>;
  /// Shows a screen: which one, what the platform holds for the player, and
  /// for the leaderboard screen the leaderboard's identifier.
  using Presenter =
      std::function<void(ServicesScreen, const GameRecords&, const std::string& leaderboard)>;

  explicit GameServices(MainThreadQueue& answers) : answers_(answers) {}
  virtual ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  /// Makes this the active social platform; once is enough, again is harmless.
  virtual void activate() = 0;
  virtual void authenticate(Done done) = 0;
  void reportScore(std::int64_t score, const std::string& leaderboard, Done done);
  /// `percent` 100 completes the achievement.
  void reportProgress(const std::string& achievement, double percent, Done done);
  /// Sends again every post of the outbox that is not waiting for an answer.
  void retryOutbox();
  /// The posts not confirmed yet, oldest first.
  Outbox outbox() const;
  /// False when the screen couldn't be opened (no platform to reach).
  virtual bool showLeaderboard(const std::string& leaderboard) = 0;
  virtual bool showAchievements() = 0;

  /// Installs the presenter of `owner`, replacing any other.
  void setPresenter(const void* owner, Presenter p) {
    presenterOwner_ = owner;
    presenter_ = std::move(p);
  }
  /// Removes the presenter if `owner` is the one that set it.
  void clearPresenter(const void* owner) {
    if (presenterOwner_ != owner) return;
    presenterOwner_ = nullptr;
    presenter_ = nullptr;
  }
  bool hasPresenter() const { return bool(presenter_); }
  /// Told of what a service could not do for reasons the player can't see
  /// (a damaged file); the game writes it to its debug log.
  void setWarningSink(std::function<void(const std::string&)> f) { warn_ = std::move(f); }

 protected:
  /// The platform's own post: answer `done` (through answer()) once.
  virtual void postScore(std::int64_t score, const std::string& leaderboard, Done done) = 0;
  virtual void postProgress(const std::string& achievement, double percent, Done done) = 0;
  /// Called whenever the outbox changes; a service with files stores it.
  virtual void keepOutbox() {}
  /// True when the service knows the platform holds `p` already (a score
  /// listed, a progress reached): it is answered at once, and nothing is
  /// kept or sent. A remote platform can't know, and says false.
  virtual bool holds(const PendingPost&) { return false; }
  /// Adds what an earlier run left unconfirmed (a file's outbox).
  void restoreOutbox(const Outbox& pending);

  void answer(Done done, bool ok) {
    if (done) answers_.post([done = std::move(done), ok] { done(ok); });
  }
  bool present(ServicesScreen s, const GameRecords& r, const std::string& leaderboard) {
    if (!presenter_) return false;
    presenter_(s, r, leaderboard);
    return true;
  }
  void warn(const std::string& what) {
    if (warn_) warn_(what);
  }

 private:
  struct Pending {
    PendingPost post;
    bool waiting = false;  ///< sent, and the answer not in yet
  };
  void send(const PendingPost& p, Done done);
  void settle(const PendingPost& p, bool ok);
  std::vector<Pending>::iterator find(const PendingPost& p);

  MainThreadQueue& answers_;
  std::vector<Pending> outbox_;
  // Answers queued for a service replaced before they are delivered must
  // not reach it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  const void* presenterOwner_ = nullptr;
  Presenter presenter_;
  std::function<void(const std::string&)> warn_;
};

}  // namespace fl
