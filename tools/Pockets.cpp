#include "tools/Pockets.h"

#include <algorithm>
#include <cmath>

namespace fl::game {

namespace {

// Twice the game's frame rate: fine enough that no contact between frames
// is missed, coarse enough to try every contact of a layout in a blink.
constexpr float kStep = 1.0f / 120;
// Between two tried contact points along an obstacle's side or top.
constexpr float kContactStep = 0.05f;
// How far inside the obstacle a tried contact starts: less than one step's
// descent, so the step before it is still clear of the obstacle.
constexpr float kInside = 0.004f;

struct Ride {
  const RideModel& model;
  std::vector<const CourseItem*> near;  // the obstacles the window can reach
  bool smallest = false;                // every obstacle at its smallest size

  const CourseBox& box(const CourseItem& o) const { return smallest ? o.core : o.reach; }
  CourseBox body(float x, float y) const {
    return {x + model.body.x0, y + model.body.y0, x + model.body.x1, y + model.body.y1};
  }
};

struct Follow {
  bool found = false;
  const CourseItem* second = nullptr;
  float after = 0;
};

// The skier's own reaction to a knock: a solid obstacle turns it back.
int afterKnock(const CourseItem& by, int dir) {
  const bool turns = by.kind == CourseKind::Rock || !by.pass;
  return turns ? -dir : dir;
}

// Follows the ride from a first contact with `first` at (x, y), heading
// `dir` (-1 left, +1 right), with no tap, until the next knock or the
// window's end. Found: the next knock came after an edge turned the skier
// back. Nothing found when (x, y) is not a first contact with `first`, or
// when another obstacle knocks it first without an edge between (a row or a
// gate, not a pocket against the edge).
Follow follow(const Ride& r, const CourseItem& first, float x, float y, int dir, float window) {
  Follow out;
  const float vx = r.model.vx(), vy = r.model.vy(), band = r.model.band();
  const float px = std::clamp(x - float(dir) * vx * kStep, -band, band), py = y + vy * kStep;
  std::vector<char> inside(r.near.size());
  int knocks = 0;
  bool firstEntered = false;
  for (std::size_t i = 0; i < r.near.size(); ++i) {
    const CourseItem& o = *r.near[i];
    const bool was = r.body(px, py).overlaps(r.box(o));
    inside[i] = r.body(x, y).overlaps(r.box(o));
    if (!inside[i] || was) continue;
    ++knocks;
    dir = afterKnock(o, dir);
    firstEntered = firstEntered || &o == &first;
  }
  if (!firstEntered || knocks > 1) return out;
  bool edgeTurn = false;
  for (float t = kStep; t <= window + 1e-6f; t += kStep) {
    x += float(dir) * vx * kStep;
    y -= vy * kStep;
    // The edges turn it as the skier's own descent does: the near edge
    // first, then the far one with the heading that may just have flipped.
    if (dir < 0 && x < -band) {
      x = -band;
      dir = 1;
      edgeTurn = true;
    }
    if (dir > 0 && x > band) {
      x = band;
      dir = -1;
      edgeTurn = true;
    }
    const CourseBox b = r.body(x, y);
    for (std::size_t i = 0; i < r.near.size(); ++i) {
      const bool now = b.overlaps(r.box(*r.near[i]));
      if (now && !inside[i]) {
        out.found = edgeTurn;
        out.second = r.near[i];
        out.after = t;
        return out;
      }
      inside[i] = now;
    }
  }
  return out;
}

// The quickest second knock after any first contact with `o`.
bool pocketFrom(const RideModel& model, const std::vector<const CourseItem*>& hurts,
                const CourseItem& o, bool smallest, float window, Pocket& best) {
  const CourseBox& body = model.body;
  const float reachY0 = o.reach.y0 - (body.y1 - body.y0) - model.vy() * window - 0.1f;
  const float reachY1 = o.reach.y1 + (body.y1 - body.y0) + 0.1f;
  Ride r{model, {}, smallest};
  for (const CourseItem* h : hurts)
    if (h->reach.y1 > reachY0 && h->reach.y0 < reachY1) r.near.push_back(h);
  const CourseBox& ob = r.box(o);

  bool any = false;
  auto tryAt = [&](float x, float y, int dir) {
    if (std::fabs(x) > model.band()) return;
    const Follow f = follow(r, o, x, y, dir, window);
    if (!f.found || (any && f.after >= best.after)) return;
    any = true;
    best = Pocket{&o, f.second, {x, y}, dir < 0, f.after, smallest};
  };
  for (const int dir : {-1, 1}) {
    // From the side it rides into.
    const float sideX = dir > 0 ? ob.x0 - body.x1 + kInside : ob.x1 - body.x0 - kInside;
    for (float y = ob.y0 - body.y1 + kInside; y < ob.y1 - body.y0; y += kContactStep)
      tryAt(sideX, y, dir);
    // From above, descending onto it.
    const float topY = ob.y1 - body.y0 - kInside;
    for (float x = ob.x0 - body.x1 + kInside; x < ob.x1 - body.x0; x += kContactStep)
      tryAt(x, topY, dir);
  }
  return any;
}

}  // namespace

std::vector<Pocket> findPockets(const RideModel& ride, const CourseLayout& layout, float window) {
  std::vector<const CourseItem*> hurts;
  for (const auto& it : layout.items)
    if (it.hurts() && it.hasFootprint()) hurts.push_back(&it);
  std::vector<Pocket> out;
  for (const CourseItem* o : hurts) {
    Pocket p, small;
    const bool atLargest = pocketFrom(ride, hurts, *o, false, window, p);
    const bool atSmallest = pocketFrom(ride, hurts, *o, true, window, small);
    if (atSmallest && (!atLargest || small.after < p.after)) p = small;
    if (atLargest || atSmallest) out.push_back(p);
  }
  return out;
}

}  // namespace fl::game
