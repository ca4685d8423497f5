#pragma once
// The game services of a desktop, where there is no platform to post to:
// the player's own record, kept in a file of the data folder. Sign-in always
// succeeds (the player at the keyboard is the local player); a post succeeds
// when it is stored, so a record that can't be written is answered as a
// failure and the game asks again later. The screens are the game's panels,
// shown through the presenter.
//
// The file is read at the first call that needs it. A damaged one is moved
// aside as services.json.corrupt (warned about) and the record starts empty;
// one that can't be moved aside, or can't be read at all, is never
// overwritten, and posts then fail. The file holds the outbox too, so a post
// whose answer a kill cut off is sent again at the next start. The data
// folder is held as the settings hold it (FolderLock): a second copy of the
// game reads the record but stores nothing, and its posts wait in memory.
// Temporary files of killed writes are removed when the file is first read.
#include <functional>
#include <memory>
#include <string>

#include "platform/GameServices.h"

namespace fl {

class FolderLock;

class DesktopGameServices : public GameServices {
 public:
  static constexpr const char* kFileName = "services.json";
  /// Seconds since 1970, UTC.
  using Clock = std::function<std::int64_t()>;
  static std::int64_t systemClock();

  DesktopGameServices(MainThreadQueue& answers, std::string dataDir, Clock clock = systemClock);

  void activate() override;
  void authenticate(Done done) override;
  bool showLeaderboard(const std::string& leaderboard) override;
  bool showAchievements() override;

  const GameRecords& records();
  std::string filePath() const;

  /// Replaces the source of temporary file names, as the settings' own
  /// hook does, so a test can make a write fail in a way root can't get
  /// round. Null restores the random names.
  void setTemporaryNames(std::function<std::string()> next) { nextTemp_ = std::move(next); }

 protected:
  void postScore(std::int64_t score, const std::string& leaderboard, Done done) override;
  void postProgress(const std::string& achievement, double percent, Done done) override;
  void keepOutbox() override;
  bool holds(const PendingPost& p) override;

 private:
  void load();
  bool store(const GameRecords& next);

  std::string dir_;
  Clock clock_;
  std::function<std::string()> nextTemp_;
  std::shared_ptr<FolderLock> lock_;
  GameRecords records_;
  bool loaded_ = false;
  bool mustNotWrite_ = false;
};

}  // namespace fl
