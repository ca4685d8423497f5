/*
 * Ranks scores, tracks achievement progress and turns both into JSON and back. addScore and
 * setProgress tell whether anything changed, which lets a caller skip a write, and they keep the
 * limits fromJson checks: at most kBest distinct scores, best first, and progress within 0 to 100.
 * fromJson fills a separate record and returns it only when the whole text has passed, so a failed
 * check leaves nothing half loaded.
 */
#include "platform/GameRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace fl {

namespace {
// Returned by reference for unknown boards, so it has to outlive the call.
const std::vector<ScoreEntry> kNoScores;

// The binary search in addScore needs the stored lists to follow this same order.
bool better(const ScoreEntry& a, const ScoreEntry& b) {
  return a.score != b.score ? a.score > b.score : a.at < b.at;
}
}  // namespace

bool GameRecords::addScore(const std::string& leaderboard, std::int64_t score, std::int64_t at) {
  // Creates the list of a new board. The first score always fits, so no empty list is left behind.
  auto& list = scores_[leaderboard];
  const ScoreEntry e{score, at};
  const auto same =
      std::find_if(list.begin(), list.end(), [&](const ScoreEntry& s) { return s.score == score; });
  if (same != list.end()) {
    // A 50 listed at time 200 ignores a repeat at 300; a repeat at 150 moves its time back. Its
    // place stays right because no other entry has that score.
    if (same->at <= at) return false;
    same->at = at;  // an earlier post of the same score: it was first reached then
  } else {
    list.insert(std::lower_bound(list.begin(), list.end(), e, better), e);
    if (list.size() > kBest) {
      // Compared before pop_back removes the evidence. With 100, 90 down to 10 listed, a 5 lands
      // last, is dropped and gives false; a 55 pushes out the 10 and gives true.
      const bool dropped = list.back() == e;
      list.pop_back();
      if (dropped) return false;
    }
  }
  return true;
}

bool GameRecords::setProgress(const std::string& achievement, double percent, std::int64_t at) {
  // NaN would pass through clamp and make the comparison below false, overwriting real progress.
  // Infinity is refused too, not clamped to 100.
  if (!std::isfinite(percent)) return false;
  percent = std::clamp(percent, 0.0, 100.0);
  auto [it, added] = achievements_.try_emplace(achievement);
  // The added flag makes a first report of 0 count, though a new entry already holds 0. After 40,
  // a report of 40 or 30 keeps the earlier time.
  if (!added && it->second.progress >= percent) return false;
  it->second = {percent, at};
  return true;
}

const std::vector<ScoreEntry>& GameRecords::scores(const std::string& leaderboard) const {
  const auto it = scores_.find(leaderboard);
  return it == scores_.end() ? kNoScores : it->second;
}

const AchievementEntry* GameRecords::achievement(const std::string& id) const {
  const auto it = achievements_.find(id);
  return it == achievements_.end() ? nullptr : &it->second;
}

std::string GameRecords::toJson(const Outbox* outbox) const {
  nlohmann::ordered_json j;
  j["version"] = kVersion;
  // ordered_json stores its members in a vector, so adding a key to j can move the earlier ones.
  // This reference must be finished with before "achievements" is added.
  auto& boards = j["leaderboards"] = nlohmann::ordered_json::object();
  for (const auto& [id, list] : scores_) {
    auto& out = boards[id] = nlohmann::ordered_json::array();
    for (const auto& s : list) out.push_back({{"score", s.score}, {"at", s.at}});
  }
  auto& achs = j["achievements"] = nlohmann::ordered_json::object();
  for (const auto& [id, a] : achievements_) achs[id] = {{"progress", a.progress}, {"at", a.at}};
  // An empty outbox leaves the key out, which fromJson reads back as an empty outbox.
  if (outbox && !outbox->empty()) {
    auto& out = j["outbox"] = nlohmann::ordered_json::array();
    for (const auto& p : *outbox) {
      if (p.kind == PendingPost::Kind::Score)
        out.push_back({{"leaderboard", p.id}, {"score", p.score}});
      else
        out.push_back({{"achievement", p.id}, {"progress", p.progress}});
    }
  }
  return j.dump(2) + "\n";
}

std::optional<GameRecords> GameRecords::fromJson(std::string_view text, std::string* why,
                                                 Outbox* outbox) {
  const auto fail = [&](const std::string& what) -> std::optional<GameRecords> {
    if (why) *why = what;
    return std::nullopt;
  };
  // The last argument turns exceptions off: malformed text yields a discarded value for the next
  // test to catch.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("it is not JSON");
  if (!j.is_object()) return fail("it is not a JSON object");
  // j is const, where operator[] on an absent key is undefined behaviour, so contains has to come
  // first here and in the entry checks below.
  if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] != kVersion)
    return fail("it is not version " + std::to_string(kVersion));
  // nlohmann reads a number past INT64_MAX as unsigned, which get<int64_t>
  // would wrap round to a negative score.
  const auto whole = [](const nlohmann::json& v) {
    return v.is_number_integer() &&
           (!v.is_number_unsigned() ||
            v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
  };
  // whole goes first, so the conversion only sees values that fit.
  const auto time = [&](const nlohmann::json& v) { return whole(v) && v.get<std::int64_t>() >= 0; };
  GameRecords r;
  const auto boards = j.find("leaderboards");
  if (boards == j.end() || !boards->is_object()) return fail("\"leaderboards\" is not an object");
  for (const auto& [id, list] : boards->items()) {
    if (id.empty() || !list.is_array() || list.size() > kBest)
      return fail("leaderboard \"" + id + "\" is not a list of at most " + std::to_string(kBest));
    auto& out = r.scores_[id];
    for (const auto& e : list) {
      if (!e.is_object() || !e.contains("score") || !whole(e["score"]) || !e.contains("at") ||
          !time(e["at"]))
        return fail("leaderboard \"" + id + "\" has an entry without a whole score and time");
      // The order test below is strict: 90, 80, 80 fails at the second 80, which keeps the one
      // entry per score that addScore counts on.
      const ScoreEntry s{e["score"].get<std::int64_t>(), e["at"].get<std::int64_t>()};
      // Our own writer lists them best first, once each; anything else was
      // made by hand or damaged.
      if (!out.empty() && !(out.back().score > s.score))
        return fail("leaderboard \"" + id + "\" is not in order, best first");
      out.push_back(s);
    }
  }
  const auto achs = j.find("achievements");
  if (achs == j.end() || !achs->is_object()) return fail("\"achievements\" is not an object");
  for (const auto& [id, a] : achs->items()) {
    if (id.empty() || !a.is_object() || !a.contains("progress") || !a["progress"].is_number() ||
        !a.contains("at") || !time(a["at"]))
      return fail("achievement \"" + id + "\" has no progress and time");
    const double p = a["progress"].get<double>();
    if (!(p >= 0 && p <= 100)) return fail("achievement \"" + id + "\" is outside 0..100");
    r.achievements_[id] = {p, a["at"].get<std::int64_t>()};
  }
  Outbox pending;
  if (const auto box = j.find("outbox"); box != j.end()) {
    if (!box->is_array() || box->size() > kOutboxMax)
      return fail("\"outbox\" is not a list of at most " + std::to_string(kOutboxMax));
    for (const auto& e : *box) {
      const auto text = [&](const char* k) {
        return e.contains(k) && e[k].is_string() && !e[k].get<std::string>().empty();
      };
      // Requiring exactly two keys refuses an entry with extras, such as one carrying both a score
      // and a progress.
      if (e.is_object() && e.size() == 2 && text("leaderboard") && e.contains("score") &&
          whole(e["score"])) {
        pending.push_back({PendingPost::Kind::Score, e["leaderboard"].get<std::string>(),
                           e["score"].get<std::int64_t>(), 0});
      } else if (e.is_object() && e.size() == 2 && text("achievement") && e.contains("progress") &&
                 e["progress"].is_number() && e["progress"].get<double>() >= 0 &&
                 e["progress"].get<double>() <= 100) {
        pending.push_back({PendingPost::Kind::Progress, e["achievement"].get<std::string>(), 0,
                           e["progress"].get<double>()});
      } else {
        return fail("the outbox has an entry that is neither a score nor a progress");
      }
    }
  }
  // Reached only on success, so the caller's outbox keeps its old content when any check fails.
  if (outbox) *outbox = std::move(pending);
  return r;
}

}  // namespace fl
