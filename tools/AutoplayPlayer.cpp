#include "tools/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace fl::app {

namespace {

constexpr int kPositions = 41;

// What things are worth to a line. A hit costs more than any gift brings,
// so no gift is worth a tree; a gift while the goal is open is worth a small
// detour. Missing the sleigh loses the attempt: it is worth a few knocks or
// grabs on the way, though not as many as would empty the bar.
constexpr float kHitCost = 3000;  // each step inside a tree's or a rock's box
// A small ball's knock takes more energy than a tree's, and a hold drains as
// much while the taps shake it off; a big ball swallows the skier whole.
constexpr float kBigBallCost = 2000;    // each step inside a big snowball's path
constexpr float kSmallBallCost = 3000;  // each step inside a small ball's path
constexpr float kGiftOpen = 1000, kGiftSpare = 1, kHeart = 40, kSleigh = 60000;
constexpr float kHeartLate = 200;  // each step inside a heart's box once the sleigh is on its way
// A heart is a gamble (it may refill the bar, or grow the skier, or drop a
// ball), so with a sound bar it is worth little; the more the bar is dented
// the more a refill is worth, until with one knock left it beats a gift.
// The dent runs from 0 at kDentFrom of the bar to 1 at kDentFull.
constexpr float kDentFrom = 0.75f, kDentFull = 0.35f, kDentHeart = 1500;
// A zombie may turn on its own (a tree turns it back): a guess of where it
// will be is worth less the further ahead it is.
constexpr float kGuessFades = 3;  // seconds
// Movers turn back at the edges of the track: zombies with their middles
// about this far out, balls where their rim meets the track's edge.
constexpr float kZombieEdge = 7.2f, kTrackEdge = 8.5f;
constexpr float kTapCost = 0.05f;  // a calm line beats a busy one of the same worth
// The hard middle of a ball, in its drawn radius, and the share of a knock
// that passing through its rim alone is worth.
constexpr float kBallCore = 0.8f, kBallRimShare = 0.25f;
// Room kept around standing things, and the larger room around moving ones
// whose path is a guess from two looks.
constexpr float kStandingRoom = 0.15f, kMovingRoom = 0.35f, kBigBallRoom = 0.0f, kBallRoom = 0.0f;

// Where a mover's middle is after moving `dx` sideways from `x`, turning
// back at `edge` either side.
float bounced(float x, float dx, float edge) {
  const float span = 2 * edge;
  float u = std::fmod(x + dx + edge, 2 * span);
  if (u < 0) u += 2 * span;
  return (u <= span ? u : 2 * span - u) - edge;
}

// The planner's grid: steps of descent below the skier, positions across.
struct Grid {
  float band, dx, dt, dy, skierY;
  int steps;
  SeenBox body;
  float xAt(int k) const { return -band + float(k) * dx; }
  float yAt(int t) const { return skierY - float(t) * dy; }
  std::size_t at(int t, int k, int h) const { return std::size_t((t * kPositions + k) * 2 + h); }
  std::size_t cell(int t, int k) const { return std::size_t(t * kPositions + k); }
};

// The sleigh is aimed at, not grazed: a line that only clips its corner is
// lost to the least surprise on the way (a late tap, a zombie to face), so
// only its middle part counts, once, at the step its middle passes the
// skier's height, and a line through its middle is worth more than one
// through its side. Otherwise a line that rides to the edge and back with
// no tap at all would do as well as one that heads for it at once.
constexpr float kSleighAim = 0.5f;  // left off either side of the sleigh's box

void addSleighValue(const SeenThing& sl, const Grid& g, float value, std::vector<float>& reward) {
  const int t = int(std::ceil((g.skierY - sl.box.cy()) / g.dy));
  if (t < 1 || t > g.steps) return;
  const float reach = (sl.box.x1 - sl.box.x0) / 2 - kSleighAim + (g.body.x1 - g.body.x0) / 2;
  for (int k = 0; k < kPositions; ++k) {
    const float off = std::abs(g.xAt(k) + (g.body.x0 + g.body.x1) / 2 - sl.box.cx());
    if (off < reach) reward[g.cell(t, k)] += value * (1 - 0.5f * off / reach);
  }
}

// Which way a mover heads after moving `dx` sideways from `x` with the
// bounces of `bounced`: +1 towards +x, -1 towards -x.
int headingAfter(float x, float dx, float edge) {
  const float span = 2 * edge;
  float u = std::fmod(x + dx + edge, 2 * span);
  if (u < 0) u += 2 * span;
  const int along = dx >= 0 ? 1 : -1;
  return u <= span ? along : -along;
}

// A zombie grabs only a skier riding the way it runs; one running the
// other way passes through harmlessly. So its path is a wall for one of the
// skier's two headings only, and turning to face it is as good as a dodge.
// Its reach runs a little ahead of its body. A grab drains as much as a big
// snowball's swallow, which carries the skier off besides, so it weighs a
// little less than a ball's path. Once it sees the skier it lunges half as
// fast again; its path is stretched for that only on the way to the sleigh,
// where a grab costs the ride: stretching every path for it walled off more
// of the big-ball slides than it saved grabs elsewhere. One standing
// (letting go, or placed still) sets off the way it faces.
constexpr float kGrabCost = 1500;  // each step inside a zombie's reach, heading its way
constexpr float kPassCost = 20;    // each step beside one heading the other way
// Once the sleigh is on its way a grab costs more: held, the skier crawls
// past it while the taps shake the zombie off.
constexpr float kGrabLate = 3;
constexpr float kLunge = 1.5f, kReach = 0.4f, kBelow = 1;
constexpr Vec2 kSetOff{10.3f, -3.8f};  // a middling zombie's run, 11 units/s at 20 degrees

// How far a zombie will have run by a moment from now, as fractions of the
// time: a moving one may lunge on the way; a standing one may stay a while
// or set off now.
struct ZombieRun {
  Vec2 velocity;
  float paces[3] = {1, (1 + kLunge) / 2, kLunge};
  int samples = 1;
};

std::optional<ZombieRun> runOf(const SeenThing& z, bool lunges) {
  ZombieRun run{z.velocity};
  run.samples = lunges ? 3 : 1;
  if (run.velocity.x == 0 && run.velocity.y == 0) {
    if (z.facing == 0) return std::nullopt;
    run.velocity = {kSetOff.x * float(z.facing), kSetOff.y};
    run.paces[0] = 0, run.paces[1] = 0.5f, run.paces[2] = 1, run.samples = 3;
  }
  return run;
}

void addZombieRisk(const SeenThing& z, const Grid& g, float cost, bool lunges,
                   std::vector<float>& risk) {
  const std::optional<ZombieRun> run = runOf(z, lunges);
  if (!run) return;
  const Vec2 v = run->velocity;
  const float* paces = run->paces;
  const int samples = run->samples;
  // A runner sees only a skier level with it or below it: one already
  // below that comes down faster than the skier rides never will.
  if (z.box.cy() < g.skierY - kBelow && v.y < -g.dy / g.dt) return;
  const float hw = (z.box.x1 - z.box.x0) / 2 + kMovingRoom,
              hh = (z.box.y1 - z.box.y0) / 2 + kMovingRoom;
  const float cx = z.box.cx(), cy = z.box.cy();
  for (int t = 1; t <= g.steps; ++t) {
    const float tau = float(t) * g.dt;
    const float weight = std::max(0.25f, 1 - tau / kGuessFades);
    const float y = g.yAt(t);
    for (int i = 0; i < samples; ++i) {
      const float ran = tau * paces[i];
      const float zy = cy + v.y * ran;
      if (!(y + g.body.y0 < zy + hh && zy - hh < y + g.body.y1)) continue;
      const float run = v.x * ran;
      const float zx = bounced(cx, run, kZombieEdge);
      const int hz = headingAfter(cx, run, kZombieEdge);
      const float x0 = zx - hw - (hz < 0 ? kReach : 0), x1 = zx + hw + (hz > 0 ? kReach : 0);
      for (int k = 0; k < kPositions; ++k) {
        const float x = g.xAt(k);
        if (!(x + g.body.x0 < x1 && x0 < x + g.body.x1)) continue;
        float& same = risk[g.at(t, k, hz > 0 ? 1 : 0)];
        float& other = risk[g.at(t, k, hz > 0 ? 0 : 1)];
        same = std::max(same, cost * weight);
        other = std::max(other, kPassCost);
      }
    }
  }
}

}  // namespace

float AutoplayPlayer::ballTurn(const SeenThing& b) const {
  const float r = (b.box.x1 - b.box.x0) / 2;
  float gap = b.kind == SeenKind::BigBall ? bigTurnGap_ : smallTurnGap_;
  if (gap < 0) gap = 1;  // none seen turning yet: the rim meets the edge
  return std::max(0.5f, kTrackEdge - gap * r);
}

void AutoplayPlayer::watchBallTurns(const SeenView& v) {
  std::map<int, BallSeen> now;
  for (const SeenThing& th : v.things) {
    if (th.kind != SeenKind::SmallBall && th.kind != SeenKind::BigBall) continue;
    const BallSeen look{th.box.cx(), th.velocity.x};
    now[th.id] = look;
    const auto it = balls_.find(th.id);
    // A sideways motion that flipped: the ball turned between the two looks,
    // no nearer the middle than the farther of the two places it was seen.
    if (it == balls_.end() || it->second.vx * look.vx >= 0) continue;
    if (std::abs(it->second.cx - look.cx) > 2) continue;  // not the same ball: a new launch
    const float r = (th.box.x1 - th.box.x0) / 2;
    if (r <= 0) continue;
    const float reach = std::max(std::abs(it->second.cx), std::abs(look.cx));
    float& gap = th.kind == SeenKind::BigBall ? bigTurnGap_ : smallTurnGap_;
    // The nearest to the edge any of them came is what to expect of the next.
    const float seen = std::max(0.0f, (kTrackEdge - reach) / r);
    gap = gap < 0 ? seen : std::min(gap, seen);
  }
  balls_.swap(now);
}

namespace {

// A ball's picture stands a little outside its hard middle: passing through
// its rim is a risk, through its middle a sure knock, so where no line
// misses it the best one only grazes it.
template <class Charge>
void chargeBall(const SeenBox& b, float cost, Charge&& charge) {
  const float r = (b.x1 - b.x0) / 2;
  charge(r, cost * kBallRimShare);
  charge(r * kBallCore, cost * (1 - kBallRimShare));
}

}  // namespace

namespace {

// What a thing is worth to a line that meets it: a cost for each step inside
// its path, or a gain once. Zombies and the sleigh are weighed apart (none).
struct Worth {
  float cost = 0, gain = 0;
};

std::optional<Worth> worthOf(const SeenThing& th, const SeenView& v) {
  const bool goalOpen = !v.goalMet;
  Worth w;
  switch (th.kind) {
    case SeenKind::Tree:
    case SeenKind::Rock:
      w.cost = kHitCost;
      break;
    case SeenKind::BigBall:
      w.cost = kBigBallCost;
      break;
    case SeenKind::Zombie:
      return std::nullopt;  // its risk depends on the skier's heading
    case SeenKind::SmallBall:
      w.cost = kSmallBallCost;
      break;
    case SeenKind::Gift:
      w.gain = goalOpen ? kGiftOpen : kGiftSpare;
      break;
    case SeenKind::Heart:
      // One heart in four drops a big snowball from above; with the sleigh
      // on its way that may carry the skier over the end line, so then a
      // heart is left alone.
      if (goalOpen)
        w.gain = kHeart + kDentHeart * std::clamp((kDentFrom - v.energy) / (kDentFrom - kDentFull),
                                                  0.0f, 1.0f);
      else
        w.cost = kHeartLate;
      break;
    case SeenKind::Sleigh:
      return std::nullopt;  // aimed at
  }
  return w;
}

// A pickup counts once: at the step its middle passes the skier's height.
void addPickup(const SeenThing& th, const Grid& g, float gain, std::vector<float>& reward) {
  const float cy = th.box.cy();
  const int t = int(std::ceil((g.skierY - cy) / g.dy));
  if (t < 1 || t > g.steps) return;
  for (int k = 0; k < kPositions; ++k) {
    const float x = g.xAt(k);
    const SeenBox s{x + g.body.x0, g.yAt(t) + g.body.y0, x + g.body.x1, g.yAt(t) + g.body.y1};
    if (s.overlaps(th.box)) reward[g.cell(t, k)] += gain;
  }
}

// Charges each position at step `t` whose box meets `bb`.
void chargeBox(const Grid& g, int t, const SeenBox& bb, float amount, std::vector<float>& reward) {
  const float y = g.yAt(t);
  if (!(y + g.body.y0 < bb.y1 && bb.y0 < y + g.body.y1)) return;
  const int k0 = std::max(0, int(std::floor((bb.x0 - g.body.x1 + g.band) / g.dx)));
  const int k1 = std::min(kPositions - 1, int(std::ceil((bb.x1 - g.body.x0 + g.band) / g.dx)));
  for (int k = k0; k <= k1; ++k) {
    const float x = g.xAt(k);
    if (x + g.body.x0 < bb.x1 && bb.x0 < x + g.body.x1) reward[g.cell(t, k)] -= amount;
  }
}

// A ball is round: what the skier's box meets is the disc of radius `r`
// about the middle of `b`, not the corners of the square around it.
void chargeDisc(const Grid& g, int t, const SeenBox& b, float r, float amount,
                std::vector<float>& reward) {
  const float y = g.yAt(t);
  const float cx = b.cx(), cy = b.cy();
  const float ny = std::clamp(cy, y + g.body.y0, y + g.body.y1) - cy;
  if (ny * ny >= r * r) return;
  const float reach = std::sqrt(r * r - ny * ny);
  const int k0 = std::max(0, int(std::floor((cx - reach - g.body.x1 + g.band) / g.dx)));
  const int k1 = std::min(kPositions - 1, int(std::ceil((cx + reach - g.body.x0 + g.band) / g.dx)));
  for (int k = k0; k <= k1; ++k) {
    const float x = g.xAt(k);
    if (x + g.body.x0 < cx + reach && cx - reach < x + g.body.x1) reward[g.cell(t, k)] -= amount;
  }
}

// Each step inside a thing's path costs; a moving one's path is a guess
// from two looks, carried along with the bounces at `turnEdge`.
void addObstacle(const SeenThing& th, const Grid& g, float cost, float turnEdge,
                 std::vector<float>& reward) {
  const bool moving = th.velocity.x != 0 || th.velocity.y != 0;
  // A big ball is given a wide berth all the way: it rolls faster than
  // the skier rides and a swallow near the end line is the end.
  const bool big = th.kind == SeenKind::BigBall;
  const bool ball = big || th.kind == SeenKind::SmallBall;
  const float room = big                              ? kBigBallRoom
                     : th.kind == SeenKind::SmallBall ? kBallRoom
                     : moving                         ? kMovingRoom
                                                      : kStandingRoom;
  for (int t = 1; t <= g.steps; ++t) {
    const float tau = float(t) * g.dt;
    SeenBox b = th.box.grown(room);
    if (moving)  // balls roll straight and bounce true
      b = b.moved(
          {bounced(th.box.cx(), th.velocity.x * tau, turnEdge) - th.box.cx(), th.velocity.y * tau});
    if (ball)
      chargeBall(b, cost, [&](float r, float amount) { chargeDisc(g, t, b, r, amount, reward); });
    else
      chargeBox(g, t, b, cost, reward);
  }
}

// risk[t][k][h]: what being at x k at step t heading h risks. Each zombie's
// own worst, not their sum: two on one spot grab only once.
std::vector<float> zombieRisk(const SeenView& v, const Grid& g) {
  const bool goalOpen = !v.goalMet;
  std::vector<float> risk(std::size_t((g.steps + 1) * kPositions * 2), 0.0f), own(risk.size());
  for (const SeenThing& th : v.things) {
    if (th.kind != SeenKind::Zombie) continue;
    std::fill(own.begin(), own.end(), 0.0f);
    addZombieRisk(th, g, goalOpen ? kGrabCost : kGrabCost * kGrabLate, !goalOpen, own);
    for (std::size_t i = 0; i < risk.size(); ++i) risk[i] = std::max(risk[i], own[i]);
  }
  return risk;
}

// What the best line from (k0, h0) is worth riding on and turning now.
struct FirstStep {
  float stay, turn;
};

// value[k][h][c] after step t, worked back from the horizon; c counts the
// steps since the last tap up to the gap a thumb needs, so that no line asks
// for two taps closer than that.
FirstStep planFirstStep(const Grid& g, const std::vector<float>& reward,
                        const std::vector<float>& risk, int k0, int h0, float sinceTap) {
  const int gap = std::max(1, int(std::ceil(AutoplayPlayer::kTapGap / g.dt - 1e-3f)));
  const int C = gap + 1;
  auto idx = [&](int k, int h, int cc) { return std::size_t((k * 2 + h) * C + cc); };
  std::vector<float> next(std::size_t(2 * kPositions * C), 0.0f), cur(next.size(), 0.0f);
  auto move = [&](int k, int h, int& nk, int& nh) {
    nh = h;
    nk = k + (h ? 1 : -1);
    if (nk < 0 || nk >= kPositions) {  // the edge turns it
      nk = k;
      nh = 1 - h;
    }
  };
  auto q = [&](int t, int k, int h, int cc, bool tap) {
    int nk, nh;
    move(k, tap ? 1 - h : h, nk, nh);
    const int nc = tap ? 1 : std::min(cc + 1, gap);
    return reward[g.cell(t + 1, nk)] - risk[g.at(t + 1, nk, nh)] + next[idx(nk, nh, nc)] -
           (tap ? kTapCost : 0.0f);
  };
  for (int t = g.steps - 1; t >= 1; --t) {
    for (int k = 0; k < kPositions; ++k)
      for (int h = 0; h < 2; ++h)
        for (int cc = 0; cc < C; ++cc) {
          float best = q(t, k, h, cc, false);
          if (cc >= gap) best = std::max(best, q(t, k, h, cc, true));
          cur[idx(k, h, cc)] = best;
        }
    next.swap(cur);
  }
  const int c0 = int(std::clamp(sinceTap / g.dt, 0.0f, float(gap)));
  return {q(0, k0, h0, c0, false), q(0, k0, h0, c0, true)};
}

}  // namespace

PlayerChoice AutoplayPlayer::decide(const SeenView& v) {
  PlayerChoice c;
  watchBallTurns(v);
  if (!v.riding) return c;
  const bool canTap = v.time - lastTap_ >= kTapGap - 1e-4f;
  if (v.held) {
    if (canTap) {
      c.tap = true;
      lastTap_ = v.time;
    }
    return c;
  }
  // Outside the track a tap does nothing; it rides in by itself.
  if (std::abs(v.skier.x) > ride_.band + 0.05f) return c;

  // A heart may have grown or shrunk the skier.
  PlayerRide ride = ride_;
  if (v.body.x1 > v.body.x0 && v.body.y1 > v.body.y0) ride.body = v.body;
  const float dx = 2 * ride.band / float(kPositions - 1);
  const float dt = dx / ride.vx;
  const float dy = dt * ride.vy;
  const int steps = std::max(1, int(kHorizon / dt));
  const Grid grid{ride.band, dx, dt, dy, v.skier.y, steps, ride.body};

  // reward[t][k]: what being at x k at step t brings.
  std::vector<float> reward(std::size_t((steps + 1) * kPositions), 0.0f);
  for (const SeenThing& th : v.things) {
    const std::optional<Worth> worth = worthOf(th, v);
    if (!worth) continue;
    if (worth->gain > 0)
      addPickup(th, grid, worth->gain, reward);
    else
      addObstacle(th, grid, worth->cost, ballTurn(th), reward);
  }
  for (const SeenThing& th : v.things)
    if (th.kind == SeenKind::Sleigh) addSleighValue(th, grid, kSleigh, reward);

  const int k0 = std::clamp(int(std::lround((v.skier.x + ride.band) / dx)), 0, kPositions - 1);
  const int h0 = v.heading > 0 ? 1 : 0;
  const FirstStep first =
      planFirstStep(grid, reward, zombieRisk(v, grid), k0, h0, v.time - lastTap_);
  c.value = first.stay;
  // A turn must be worth a little more than riding on: two lines of about
  // the same worth are no reason to tap back and forth.
  if (canTap && first.turn > first.stay + kTapCost) {
    c.tap = true;
    c.value = first.turn;
    lastTap_ = v.time;
  }
  return c;
}

}  // namespace fl::app
