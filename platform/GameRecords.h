#pragma once
// What a game-services platform remembers of one player, as the desktop and
// scripted services keep it themselves: the best scores posted to each
// leaderboard, with the moment each was posted, and the progress of each
// achievement, with the moment it was completed. Times are seconds since
// 1970 (UTC); the screens show them as local dates.
//
// Stored as JSON:
//   {"version": 1,
//    "leaderboards": {"<id>": [{"score": 12, "at": 1714550400}, ...]},
//    "achievements": {"<id>": {"progress": 100, "at": 1714550400}}}
// plus, when there are any, the posts the platform has not confirmed yet:
//    "outbox": [{"leaderboard": "<id>", "score": 41},
//               {"achievement": "<id>", "progress": 100}]
// A leaderboard lists its kBest highest scores, best first, one entry per
// score (the earliest post of it). Progress is a percentage that never goes
// down; "at" is when it last rose.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct ScoreEntry {
  std::int64_t score = 0;
  std::int64_t at = 0;
  bool operator==(const ScoreEntry&) const = default;
};

struct AchievementEntry {
  double progress = 0;  ///< 0..100
  std::int64_t at = 0;
  bool unlocked() const { return progress >= 100; }
  bool operator==(const AchievementEntry&) const = default;
};

/// A post the platform has not yet confirmed, kept to be sent again.
struct PendingPost {
  enum class Kind { Score, Progress };
  Kind kind = Kind::Score;
  std::string id;  ///< the leaderboard or the achievement
  std::int64_t score = 0;
  double progress = 0;
  bool operator==(const PendingPost&) const = default;
};
using Outbox = std::vector<PendingPost>;

class GameRecords {
 public:
  static constexpr std::size_t kBest = 10;
  static constexpr int kVersion = 1;
  /// The most unconfirmed posts kept: a platform out of reach for good must
  /// not grow the file without end.
  static constexpr std::size_t kOutboxMax = 32;

  /// Adds a posted score; false when it changes nothing (already listed, or
  /// below the kBest kept).
  bool addScore(const std::string& leaderboard, std::int64_t score, std::int64_t at);
  /// Raises an achievement's progress (clamped to 0..100); false when it
  /// changes nothing.
  bool setProgress(const std::string& achievement, double percent, std::int64_t at);

  /// Best first; empty for a leaderboard nothing was posted to.
  const std::vector<ScoreEntry>& scores(const std::string& leaderboard) const;
  /// Null for an achievement never reported.
  const AchievementEntry* achievement(const std::string& id) const;
  bool empty() const { return scores_.empty() && achievements_.empty(); }

  /// The record, and the outbox when one is given and not empty.
  std::string toJson(const Outbox* outbox = nullptr) const;
  /// Nullopt, with `why`, when the text is not a record of this shape: bad
  /// JSON, another version, a negative time, a score list out of order, a
  /// score no 64-bit integer holds, a damaged outbox... The outbox, when
  /// asked for, is filled from the file (empty when it has none).
  static std::optional<GameRecords> fromJson(std::string_view text, std::string* why = nullptr,
                                             Outbox* outbox = nullptr);

  bool operator==(const GameRecords&) const = default;

 private:
  std::map<std::string, std::vector<ScoreEntry>, std::less<>> scores_;
  std::map<std::string, AchievementEntry, std::less<>> achievements_;
};

}  // namespace fl
