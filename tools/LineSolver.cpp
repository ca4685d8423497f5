#include "tools/LineSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fl::game {

namespace {

constexpr int N = LineSolver::kPositions;

struct Parent {
  std::int8_t k = -1, h = 0, g = 0, tap = 0;
};

}  // namespace

LineSolver::LineSolver(const RideModel& ride, const CourseLayout& layout)
    : ride_(ride), layout_(layout) {
  band_ = ride.band();
  dx_ = 2 * band_ / float(N - 1);
  dt_ = dx_ / ride.vx();
  dy_ = dt_ * ride.vy();
}

// The lines still open after a step, by where they are: best[k][h][g] is
// the longest time since the last tap (capped at the gap) of any line
// reaching x k with heading h (0 left, 1 right) and g gifts; -1 when none
// does. More time since a tap never hurts.
struct LineSolver::Frontier {
  Frontier(int goal, int gap, int steps, bool wantPath)
      : goal(goal), gap(gap), G(goal + 1), cur(std::size_t(N * 2 * G), -1), next(cur.size()) {
    if (wantPath) parents.assign(std::size_t(steps + 1) * cur.size(), Parent{});
  }
  std::size_t idx(int k, int h, int g) const { return std::size_t((k * 2 + h) * G + g); }
  Parent& parent(int t, int k, int h, int g) {
    return parents[std::size_t(t) * cur.size() + idx(k, h, g)];
  }

  const int goal, gap, G;
  std::vector<int> cur, next;
  std::vector<Parent> parents;  ///< empty unless the path is wanted
};

CourseBox LineSolver::skierAt(int k, float y) const {
  const float x = xAt(k);
  return CourseBox{x + ride_.body.x0, y + ride_.body.y0, x + ride_.body.x1, y + ride_.body.y1};
}

// The open line (k, h, g) with `c` steps since its last tap rides on one
// step, or turns if the gap allows; the edge turns it, a blocked spot ends
// it, and the gifts it covers where it passes their height count.
void LineSolver::extend(Frontier& f, int t, float y, int k, int h, int g, const bool* blockedAt,
                        const std::vector<const CourseItem*>& crossing) const {
  const int c = f.cur[f.idx(k, h, g)];
  for (int tap = 0; tap < 2; ++tap) {
    if (tap && c < f.gap) continue;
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
      for (const CourseItem* gift : crossing)
        if (s.overlaps(gift->core)) ++ng;
      ng = std::min(ng, f.goal);
    }
    const int nc = std::min(tap ? 1 : c + 1, f.gap);
    int& slot = f.next[f.idx(nk, nh, ng)];
    if (nc > slot) {
      slot = nc;
      if (!f.parents.empty())
        f.parent(t, nk, nh, ng) = {std::int8_t(k), std::int8_t(h), std::int8_t(g),
                                   std::int8_t(tap)};
    }
  }
}

// Walks back from the line's end along the parents: its positions, one a
// step from the start, and its taps.
void LineSolver::walkBack(Frontier& f, int steps, float entryY, int k, int h, int g,
                          LineResult& r) const {
  auto yAt = [&](int t) { return entryY - float(t) * dy_; };
  std::vector<Vec2> path;
  std::vector<Vec2> taps;
  for (int t = steps; t >= 1; --t) {
    path.push_back({xAt(k), yAt(t)});
    const Parent& p = f.parent(t, k, h, g);
    if (p.tap) taps.push_back({xAt(p.k), yAt(t - 1)});
    k = p.k, h = p.h, g = p.g;
  }
  path.push_back({xAt(k), yAt(0)});
  path.push_back(ride_.start);
  std::reverse(path.begin(), path.end());
  std::reverse(taps.begin(), taps.end());
  r.path = std::move(path);
  r.taps = std::move(taps);
}

// The gifts a line takes: those it covers where it passes their height.
std::vector<int> LineSolver::giftsTaken(const std::vector<Vec2>& path,
                                        const std::vector<int>& giftIndex) const {
  std::vector<int> taken;
  for (int gi : giftIndex) {
    const CourseItem& gift = layout_.items[std::size_t(gi)];
    for (std::size_t i = 2; i < path.size(); ++i) {
      const Vec2 a = path[i - 1], b = path[i];
      if (!(gift.pos.y <= a.y && gift.pos.y > b.y)) continue;
      const CourseBox s{b.x + ride_.body.x0, b.y + ride_.body.y0, b.x + ride_.body.x1,
                        b.y + ride_.body.y1};
      if (s.overlaps(gift.core)) taken.push_back(gi);
    }
  }
  return taken;
}

bool LineSolver::blocked(int k, float y, const std::vector<const CourseItem*>& hurts) const {
  const CourseBox s = skierAt(k, y);
  for (const CourseItem* h : hurts)
    if (s.overlaps(h->reach)) return true;
  return false;
}

// Every open line one step down, to height `y` from `yPrev`.
void LineSolver::stepDown(Frontier& f, int t, float y, float yPrev,
                          const std::vector<const CourseItem*>& hurts,
                          const std::vector<int>& giftIndex) const {
  std::vector<const CourseItem*> crossing;  // gifts whose height the step passes
  for (int gi : giftIndex) {
    const CourseItem& g = layout_.items[std::size_t(gi)];
    if (g.pos.y <= yPrev && g.pos.y > y) crossing.push_back(&g);
  }
  bool blockedAt[N];
  for (int k = 0; k < N; ++k) blockedAt[k] = blocked(k, y, hurts);
  std::fill(f.next.begin(), f.next.end(), -1);
  for (int k = 0; k < N; ++k)
    for (int h = 0; h < 2; ++h)
      for (int g = 0; g <= f.goal; ++g)
        if (f.cur[f.idx(k, h, g)] >= 0) extend(f, t, y, k, h, g, blockedAt, crossing);
  f.cur.swap(f.next);
}

// The line that ends with the most gifts; of those, the first found. `endK`
// stays -1 when no line reaches the end.
void LineSolver::bestEnd(const Frontier& f, int& endK, int& endH, int& best) const {
  for (int k = 0; k < N; ++k)
    for (int h = 0; h < 2; ++h)
      for (int g = 0; g <= f.goal; ++g)
        if (f.cur[f.idx(k, h, g)] >= 0 && g >= best) {
          if (g > best || endK < 0) endK = k, endH = h;
          best = g;
        }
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

  Frontier f(goal, gap, steps, q.wantPath);
  if (blocked(startK, yAt(0), hurts)) return r;
  // The run's first frame takes no tap: the first turn comes a step in.
  f.cur[f.idx(startK, 0, 0)] = gap - 1;
  for (int t = 1; t <= steps; ++t) stepDown(f, t, yAt(t), yAt(t - 1), hurts, giftIndex);

  int endK = -1, endH = 0;
  bestEnd(f, endK, endH, r.best);
  r.found = endK >= 0 && r.best >= goal;
  if (!q.wantPath || endK < 0) return r;
  walkBack(f, steps, entryY, endK, endH, r.best, r);
  r.gifts = giftsTaken(r.path, giftIndex);
  return r;
}

float LineSolver::hardestGap(LineQuery q, const std::vector<float>& gaps) const {
  float best = 0;
  q.wantPath = false;
  for (float g : gaps) {
    q.minTapGap = g;
    if (!solve(q).found) break;
    best = g;
  }
  return best;
}

}  // namespace fl::game
