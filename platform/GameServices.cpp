#include "platform/GameServices.h"

#include <algorithm>

namespace fl {

GameServices::~GameServices() = default;

void GameServices::reportScore(std::int64_t score, const std::string& leaderboard, Done done) {
  // Nothing to send again without a leaderboard; the platform refuses it.
  if (leaderboard.empty()) return postScore(score, leaderboard, std::move(done));
  send({PendingPost::Kind::Score, leaderboard, score, 0}, std::move(done));
}

void GameServices::reportProgress(const std::string& achievement, double percent, Done done) {
  if (achievement.empty()) return postProgress(achievement, percent, std::move(done));
  send({PendingPost::Kind::Progress, achievement, 0, percent}, std::move(done));
}

std::vector<GameServices::Pending>::iterator GameServices::find(const PendingPost& p) {
  return std::find_if(outbox_.begin(), outbox_.end(), [&](const Pending& e) {
    // Progress only rises, so a later report of an achievement covers an
    // earlier one; scores are posts of their own.
    return e.post.kind == p.kind && e.post.id == p.id &&
           (p.kind == PendingPost::Kind::Progress || e.post.score == p.score);
  });
}

void GameServices::send(const PendingPost& p, Done done) {
  auto it = find(p);
  if (it == outbox_.end() && holds(p)) return answer(std::move(done), true);
  if (it == outbox_.end()) {
    if (outbox_.size() >= GameRecords::kOutboxMax) outbox_.erase(outbox_.begin());
    outbox_.push_back({p, true});
    keepOutbox();
  } else {
    if (p.kind == PendingPost::Kind::Progress && p.progress > it->post.progress) {
      it->post.progress = p.progress;
      keepOutbox();
    }
    it->waiting = true;
  }
  std::weak_ptr<int> alive = alive_;
  Done settled = [this, alive, p, done = std::move(done)](bool ok) {
    if (!alive.expired()) settle(p, ok);
    if (done) done(ok);
  };
  if (p.kind == PendingPost::Kind::Score)
    postScore(p.score, p.id, std::move(settled));
  else
    postProgress(p.id, p.progress, std::move(settled));
}

void GameServices::settle(const PendingPost& p, bool ok) {
  const auto it = find(p);
  if (!ok) {
    if (it != outbox_.end()) it->waiting = false;
    return;
  }
  // A confirmed progress below what is waiting still leaves the higher one.
  if (it != outbox_.end() &&
      (p.kind == PendingPost::Kind::Score || it->post.progress <= p.progress)) {
    outbox_.erase(it);
    keepOutbox();
  } else if (it != outbox_.end()) {
    it->waiting = false;
  }
  // The platform answers again: whatever it refused before may go now.
  retryOutbox();
}

void GameServices::retryOutbox() {
  std::vector<PendingPost> due;
  for (const Pending& e : outbox_)
    if (!e.waiting) due.push_back(e.post);
  for (const PendingPost& p : due) send(p, {});
}

Outbox GameServices::outbox() const {
  Outbox out;
  out.reserve(outbox_.size());
  for (const Pending& e : outbox_) out.push_back(e.post);
  return out;
}

void GameServices::restoreOutbox(const Outbox& pending) {
  // Nothing to store: what is restored came from the service's own file.
  for (const PendingPost& p : pending)
    if (find(p) == outbox_.end() && outbox_.size() < GameRecords::kOutboxMax)
      outbox_.push_back({p, false});
}

}  // namespace fl
