#include "game/course/LineSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fl::game {

namespace {

constexpr int N = LineSolver::kPositions;

// The state a step came from. One byte a field keeps the table small, as it has an entry for each
// state at each step; with a path wanted, the goal must therefore not exceed 127.
struct Parent {
  std::int8_t k = -1, h = 0, g = 0, tap = 0;
};

}  // namespace

// Keeps references, so the ride and the layout must outlive the solver. 41 positions leave 40
// intervals: a band of 7.9 gives steps of 15.8 / 40 = 0.395 units.
LineSolver::LineSolver(const RideModel& ride, const CourseLayout& layout)
    : ride_(ride), layout_(layout) {
  band_ = ride.band();
  dx_ = 2 * band_ / float(N - 1);
  dt_ = dx_ / ride.vx();
  dy_ = dt_ * ride.vy();
}

LineResult LineSolver::solve(const LineQuery& q) const {
  LineResult r;
  const int goal = std::max(0, q.goal);
  const int gap = std::max(1, int(std::ceil(q.minTapGap / dt_ - 1e-4f)));

  // It sets off from the start heading left; a start right of the track
  // rides in, and taps count once it is on the track.
  const float entryY = ride_.start.x > band_
                           ? ride_.start.y - (ride_.start.x - band_) * ride_.vy() / ride_.vx()
                           : ride_.start.y;
  const int startK =
      std::clamp(int(std::lround((std::min(ride_.start.x, band_) + band_) / dx_)), 0, N - 1);
  const int steps = std::max(0, int((entryY - q.stopY) / dy_));
  auto yAt = [&](int t) { return entryY - float(t) * dy_; };

  std::vector<const CourseItem*> hurts;
  std::vector<int> giftIndex;
  for (std::size_t i = 0; i < layout_.items.size(); ++i) {
    const CourseItem& it = layout_.items[i];
    if (it.hurts() && it.hasFootprint()) hurts.push_back(&it);
    if (it.kind == CourseKind::Gift && !it.core.empty()) giftIndex.push_back(int(i));
  }
  auto skierAt = [&](int k, float y) {
    const float x = xAt(k);
    return CourseBox{x + ride_.body.x0, y + ride_.body.y0, x + ride_.body.x1, y + ride_.body.y1};
  };
  auto blocked = [&](int k, float y) {
    const CourseBox s = skierAt(k, y);
    for (const CourseItem* h : hurts)
      if (s.overlaps(h->reach)) return true;
    return false;
  };

  // best[k][h][g]: the longest time since the last tap (capped at the gap)
  // of any line reaching x k with heading h (0 left, 1 right) and g gifts;
  // -1 when none does. More time since a tap never hurts.
  const int G = goal + 1;
  auto idx = [&](int k, int h, int g) { return (k * 2 + h) * G + g; };
  std::vector<int> cur(std::size_t(N * 2 * G), -1), next(cur.size());
  std::vector<Parent> parents;
  if (q.wantPath) parents.assign(std::size_t(steps + 1) * cur.size(), Parent{});
  if (blocked(startK, yAt(0))) return r;
  // The run's first frame takes no tap: the first turn comes a step in.
  cur[std::size_t(idx(startK, 0, 0))] = gap - 1;

  std::vector<std::pair<int, const CourseItem*>> crossing;  // gifts whose height step t passes
  for (int t = 1; t <= steps; ++t) {
    const float y = yAt(t), yPrev = yAt(t - 1);
    crossing.clear();
    for (int gi : giftIndex) {
      const CourseItem& g = layout_.items[std::size_t(gi)];
      if (g.pos.y <= yPrev && g.pos.y > y) crossing.push_back({gi, &g});
    }
    bool blockedAt[N];
    for (int k = 0; k < N; ++k) blockedAt[k] = blocked(k, y);
    std::fill(next.begin(), next.end(), -1);
    for (int k = 0; k < N; ++k)
      for (int h = 0; h < 2; ++h)
        for (int g = 0; g <= goal; ++g) {
          const int c = cur[std::size_t(idx(k, h, g))];
          if (c < 0) continue;
          for (int tap = 0; tap < 2; ++tap) {
            if (tap && c < gap) continue;
            int nh = tap ? 1 - h : h;
            int nk = k + (nh ? 1 : -1);
            if (nk < 0 || nk >= N) {  // the edge turns it
              nk = k;
              nh = 1 - nh;
            }
            if (blockedAt[nk]) continue;
            int ng = g;
            if (!crossing.empty()) {
              const CourseBox s = skierAt(nk, y);
              for (const auto& [gi, gift] : crossing)
                if (s.overlaps(gift->core)) ++ng;
              ng = std::min(ng, goal);
            }
            const int nc = std::min(tap ? 1 : c + 1, gap);
            int& slot = next[std::size_t(idx(nk, nh, ng))];
            if (nc > slot) {
              slot = nc;
              if (q.wantPath)
                parents[std::size_t(t) * cur.size() + std::size_t(idx(nk, nh, ng))] = {
                    std::int8_t(k), std::int8_t(h), std::int8_t(g), std::int8_t(tap)};
            }
          }
        }
    cur.swap(next);
  }

  int endK = -1, endH = 0;
  for (int k = 0; k < N; ++k)
    for (int h = 0; h < 2; ++h)
      for (int g = 0; g <= goal; ++g)
        if (cur[std::size_t(idx(k, h, g))] >= 0 && g >= r.best) {
          if (g > r.best || endK < 0) endK = k, endH = h;
          r.best = g;
        }
  r.found = endK >= 0 && r.best >= goal;
  if (!q.wantPath || endK < 0) return r;

  // Walk back from the end along the parents.
  int k = endK, h = endH, g = r.best;
  std::vector<Vec2> path;
  std::vector<Vec2> taps;
  for (int t = steps; t >= 1; --t) {
    path.push_back({xAt(k), yAt(t)});
    const Parent& p = parents[std::size_t(t) * cur.size() + std::size_t(idx(k, h, g))];
    if (p.tap) taps.push_back({xAt(p.k), yAt(t - 1)});
    k = p.k, h = p.h, g = p.g;
  }
  path.push_back({xAt(k), yAt(0)});
  path.push_back(ride_.start);
  std::reverse(path.begin(), path.end());
  std::reverse(taps.begin(), taps.end());
  r.path = std::move(path);
  r.taps = std::move(taps);
  // The gifts the line takes: those it covers where it passes their height.
  for (int gi : giftIndex) {
    const CourseItem& gift = layout_.items[std::size_t(gi)];
    for (std::size_t i = 2; i < r.path.size(); ++i) {
      const Vec2 a = r.path[i - 1], b = r.path[i];
      if (!(gift.pos.y <= a.y && gift.pos.y > b.y)) continue;
      const CourseBox s{b.x + ride_.body.x0, b.y + ride_.body.y0, b.x + ride_.body.x1,
                        b.y + ride_.body.y1};
      if (s.overlaps(gift.core)) r.gifts.push_back(gi);
    }
  }
  return r;
}

float LineSolver::hardestGap(LineQuery q, const std::vector<float>& gaps) const {
  float best = 0;
  q.wantPath = false;
  for (float g : gaps) {
    q.minTapGap = g;
    // A line that keeps a larger gap also keeps every smaller one, so after the first failure no
    // later gap can succeed.
    if (!solve(q).found) break;
    best = g;
  }
  return best;
}

}  // namespace fl::game
