/*
 * Keeps the local player's record in one file and answers posts from it. Every operation on the
 * record goes through load first, which takes the folder lock, reads the file once and settles
 * whether writing is allowed. A post edits a copy of the records, and store adopts that copy only
 * after the file was replaced, so a failed write leaves the record in memory as it was.
 */
#include "platform/DesktopGameServices.h"

#include <chrono>
#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/FolderLock.h"

namespace fl {

namespace {
// A record of ten scores and five achievements is a few hundred bytes.
constexpr std::size_t kMaxFileSize = 1 << 20;
}  // namespace

std::int64_t DesktopGameServices::systemClock() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DesktopGameServices::DesktopGameServices(MainThreadQueue& answers, std::string dataDir, Clock clock)
    : GameServices(answers),
      dir_(dataDir.empty() ? std::string(".") : std::move(dataDir)),
      clock_(std::move(clock)) {
  // An explicitly empty Clock would throw when a post is stamped.
  if (!clock_) clock_ = systemClock;
}

std::string DesktopGameServices::filePath() const {
  return (std::filesystem::path(dir_) / kFileName).string();
}

void DesktopGameServices::load() {
  if (loaded_) return;
  // Set before any work, so a failed load is not repeated and a nested call returns at once.
  loaded_ = true;
  const std::string path = filePath();
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string busy;
  lock_ = FolderLock::acquire(dir_, &busy);
  if (!lock_) {
    mustNotWrite_ = true;
    warn(busy + "; this copy reads the record but stores nothing");
  } else {
    // Only the lock holder cleans up: without the lock, a temporary may belong to a write another
    // copy is still making.
    removeStaleTemporaries(dir_, kFileName);
  }
  std::string text, why;
  switch (readBoundedFile(path, kMaxFileSize, text, why)) {
    case FileRead::Missing:
      return;
    case FileRead::Ok: {
      Outbox pending;
      if (auto r = GameRecords::fromJson(text, &why, &pending)) {
        records_ = std::move(*r);
        restoreOutbox(pending);
        return;
      }
      break;
    }
    case FileRead::NotRegular:
    case FileRead::TooLarge:
    case FileRead::Failed:
      // Not read, so nothing says it is damaged: it stays as it is.
      mustNotWrite_ = true;
      warn("cannot read the game-services record " + path + " (" + why +
           "); it is left as it is and nothing will be stored this run");
      return;
  }
  // Only text that was read but rejected gets here. Without the lock the file is not renamed
  // either, since another copy may be using it.
  if (mustNotWrite_) {
    warn("bad game-services record " + path + " (" + why + ") left as it is");
    return;
  }
  const std::string kept = keepAsCorrupt(path);
  if (kept.empty()) {
    mustNotWrite_ = true;
    warn("bad game-services record " + path + " (" + why +
         ") could not be kept aside; nothing will be stored this run");
  } else {
    warn("bad game-services record " + path + " (" + why + "), kept as " + kept +
         "; starting afresh");
  }
}

bool DesktopGameServices::store(const GameRecords& next) {
  if (mustNotWrite_) return false;
  // The outbox goes into the same replacement as the records, so the file never pairs new scores
  // with an outbox from another write.
  const Outbox pending = outbox();
  AtomicWriteError error;
  if (!replaceFileAtomically(dir_, kFileName, next.toJson(&pending), Replacing::RegularFile, &error,
                             nextTemp_)) {
    warn("cannot store the game-services record: " + error.text());
    return false;
  }
  records_ = next;
  return true;
}

void DesktopGameServices::keepOutbox() {
  load();
  // The records are unchanged; rewriting them is how the current outbox reaches the file.
  store(records_);
}

bool DesktopGameServices::holds(const PendingPost& p) {
  load();
  // What a post would change; nothing means the record has it already.
  GameRecords next = records_;
  return p.kind == PendingPost::Kind::Score ? !next.addScore(p.id, p.score, clock_())
                                            : !next.setProgress(p.id, p.progress, clock_());
}

void DesktopGameServices::activate() {
  load();
  retryOutbox();
}

void DesktopGameServices::authenticate(Done done) {
  load();
  answer(std::move(done), true);
}

void DesktopGameServices::postScore(std::int64_t score, const std::string& leaderboard, Done done) {
  load();
  // store runs only when addScore changed the copy, so a repeated or too low score is answered
  // true even while mustNotWrite_ is set.
  GameRecords next = records_;
  // A score that doesn't make the list is accepted as a platform accepts it:
  // posted, just not among the best.
  const bool ok =
      leaderboard.empty() ? false : !next.addScore(leaderboard, score, clock_()) || store(next);
  answer(std::move(done), ok);
}

void DesktopGameServices::postProgress(const std::string& achievement, double percent, Done done) {
  load();
  GameRecords next = records_;
  // Progress no higher than the stored one succeeds without a write; a first report of 0 percent
  // is a change and is stored.
  const bool ok = achievement.empty()
                      ? false
                      : !next.setProgress(achievement, percent, clock_()) || store(next);
  answer(std::move(done), ok);
}

bool DesktopGameServices::showLeaderboard(const std::string& leaderboard) {
  load();
  return present(ServicesScreen::Leaderboard, records_, leaderboard);
}

bool DesktopGameServices::showAchievements() {
  load();
  return present(ServicesScreen::Achievements, records_, {});
}

const GameRecords& DesktopGameServices::records() {
  load();
  return records_;
}

}  // namespace fl
