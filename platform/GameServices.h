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
//  - The screens are drawn by the game (the desktop has no platform UI of
//    its own): showing one calls the presenter that the game set, with the
//    records to show. Without a presenter nothing is shown.
#include <cstdint>
#include <functional>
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
  virtual ~GameServices() = default;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  /// Makes this the active social platform; once is enough, again is harmless.
  virtual void activate() = 0;
  virtual void authenticate(Done done) = 0;
  virtual void reportScore(std::int64_t score, const std::string& leaderboard, Done done) = 0;
  /// `percent` 100 completes the achievement.
  virtual void reportProgress(const std::string& achievement, double percent, Done done) = 0;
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
  MainThreadQueue& answers_;
  const void* presenterOwner_ = nullptr;
  Presenter presenter_;
  std::function<void(const std::string&)> warn_;
};

}  // namespace fl
