/*
 * Checks the stage layouts in the content database before a ride is made on them, and throws a
 * ContentError at the first rule one breaks. All layouts are gathered first, because the tree
 * picture rule compares them with each other. Each layout is then checked alone: places and
 * overlaps, end lines, a solvable line for each cycle, and last the pockets at the edges. What
 * comes back is a report per layout with the gift counts and tap gaps found on the way.
 */
#include "tools/CourseCheck.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/ContentError.h"
#include "game/course/StageManager.h"
#include "game/shared/GiftGoal.h"
#include "tools/LineSolver.h"
#include "tools/Pockets.h"

namespace fl::game {

namespace {

std::string num(float v) {
  char b[32];
  // %g drops trailing zeros, so 0.5f reads "0.5" and 12.0f reads "12" in the messages.
  std::snprintf(b, sizeof b, "%g", double(v));
  return b;
}

// To the hundredth: where a ride was, not where an object was placed.
std::string near(float v) {
  // A ride's 3.14159 reads "3.14".
  return num(std::round(v * 100) / 100);
}

// Either cycle of a pair gives the same text: 3 gives 3 - 0 and 4 gives 4 - 1, both "cycles 3-4".
std::string cyclesText(int cycle) {
  // Cycles pair up on one course length: 1-2, 3-4 ...
  const int first = cycle - (cycle + 1) % 2;
  return "cycles " + std::to_string(first) + "-" + std::to_string(first + 1);
}

// The placement file of a layout: where its items came from, without the line.
std::string layoutFile(const CourseLayout& l) {
  // The first item decides for the whole layout; only a layout with no items falls through to the
  // scene's own path.
  for (const auto& it : l.items) {
    // The last colon is the one before the line number, so an earlier colon in the path stays.
    const auto colon = it.where.rfind(':');
    if (colon != std::string::npos) return it.where.substr(0, colon);
    return it.where;
  }
  return "scenes/" + l.scene + ".json";
}

[[noreturn]] void fail(const CourseLayout& l, const CourseItem& it, const std::string& message) {
  throw ContentError(it.where, l.name + "/" + it.name, "",
                     l.scene + ", layout " + l.name + ": the " + courseKindName(it.kind) + " " +
                         it.name + " at (" + num(it.pos.x) + ", " + num(it.pos.y) + ") " + message);
}

[[noreturn]] void failLayout(const CourseLayout& l, const std::string& message) {
  throw ContentError(layoutFile(l), l.name, "", l.scene + ", layout " + l.name + ": " + message);
}

// Cycle 10's end line serves as the bottom of the track for every layout, whichever cycles its
// scene is ridden in.
float lowestEnd() {
  float y = 0;
  StageManager::endlineY(10, y);
  return y;
}

}  // namespace

const std::vector<float>& difficultyGaps() {
  static const std::vector<float> gaps{0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 2.0f};
  return gaps;
}

// The goal plus a quarter of it rounded up, but at least two spare: a goal of 5 needs 7, a goal of
// 10 needs 13.
int comfortableGifts(int goal) {
  return goal + std::max(2, (goal + 3) / 4);
}

namespace {

// Every item inside the track, and no two touching at their largest sizes.
void checkPlacement(const RideModel& ride, const CourseLayout& l, float bottom) {
  for (const auto& it : l.items) {
    if (!it.hasFootprint()) continue;
    // Only the item's middle is held to the track here, limits included; its reach may stick out
    // past the edge.
    if (std::fabs(it.pos.x) > ride.halfTrack || it.pos.y > ride.start.y || it.pos.y < bottom)
      fail(l, it,
           "is outside the track (x within +-" + num(ride.halfTrack) + ", y from " +
               num(ride.start.y) + " down to " + num(bottom) + ")");
  }
  for (std::size_t i = 0; i < l.items.size(); ++i)
    for (std::size_t j = i + 1; j < l.items.size(); ++j) {
      // j starts past i, so each pair is met once and the later item of the two is the one
      // reported.
      const CourseItem &a = l.items[i], &b = l.items[j];
      if (a.hasFootprint() && b.hasFootprint() && a.reach.overlaps(b.reach))
        fail(l, b,
             "overlaps the " + std::string(courseKindName(a.kind)) + " " + a.name + " at (" +
                 num(a.pos.x) + ", " + num(a.pos.y) + ") at their largest sizes");
    }
}

// Nothing standing across an end line, nothing that hurts in a finish stretch.
void checkEndLines(const CourseLayout& l, const std::vector<int>& cycles, float bottom) {
  for (int cycle : cycles) {
    float endY = 0;
    StageManager::endlineY(cycle, endY);
    // False for the cycle whose end line is the bottom itself, so the straddling rule is skipped
    // there.
    const bool cleared = endY > bottom;  // the shortest courses switch off what lies below
    // Y falls on the way down, so the stretch lies above the end line; the huge x range makes it
    // span the whole width.
    const CourseBox finish{-1e9f, endY, 1e9f, endY + kFinishStretch};
    for (const auto& it : l.items) {
      if (!it.hasFootprint()) continue;
      const bool zombie = it.kind == CourseKind::Zombie || it.kind == CourseKind::Zombie2;
      if (cleared && !zombie && it.reach.y0 < endY && it.reach.y1 > endY)
        fail(l, it, "straddles the end line of " + cyclesText(cycle) + " (y " + num(endY) + ")");
      // Zombies are let off the straddling rule only; this one asks every item with a footprint
      // that hurts.
      if (it.hurts() && it.reach.overlaps(finish))
        fail(l, it,
             "stands in the finish stretch of " + cyclesText(cycle) + " (y " + num(endY) + " to " +
                 num(endY + kFinishStretch) + "), where the sleigh must be reachable anywhere");
    }
  }
}

// Enough gifts above the cycle's end line, and a fair line that collects the goal.
CycleReport checkCycle(const CourseLayout& l, LineSolver& solver, int cycle) {
  CycleReport c;
  c.cycle = cycle;
  StageManager::endlineY(cycle, c.endY);
  c.goal = giftGoal(cycle);
  // A gift counts only when its whole reach is above the end line; one that touches it does not.
  for (const auto& it : l.items)
    if (it.kind == CourseKind::Gift && it.reach.y0 > c.endY) ++c.giftsAbove;
  const int need = comfortableGifts(c.goal);
  // Counting comes before the solver, so a layout short of gifts is told so plainly instead of
  // failing as a line that can't be found.
  if (c.giftsAbove < need)
    failLayout(l, "holds " + std::to_string(c.giftsAbove) + " gift boxes above the end line of " +
                      cyclesText(cycle) + " (y " + num(c.endY) + "); the goal is " +
                      std::to_string(c.goal) + ", so it needs at least " + std::to_string(need));
  LineQuery q;
  q.goal = c.goal;
  q.stopY = c.endY + kFinishStretch;
  q.minTapGap = kFairTapGap;
  const LineResult r = solver.solve(q);
  if (!r.found)
    failLayout(l, "no line collects the " + cyclesText(cycle) + " goal of " +
                      std::to_string(c.goal) + " gift boxes above y " + num(q.stopY) +
                      " without touching a tree or rock, tapping at most every " +
                      num(kFairTapGap) + " s (the best takes " + std::to_string(r.best) + ")");
  // Reached only once the fair gap has a line; the same goal and stop height are then tried
  // against the list of gaps.
  c.hardestGap = solver.hardestGap(q, difficultyGaps());
  return c;
}

// The first pinball pocket against an edge, if any.
void checkPockets(const RideModel& ride, const CourseLayout& l) {
  const std::vector<Pocket> pockets = findPockets(ride, l);
  if (!pockets.empty()) {
    const Pocket& p = pockets.front();
    // The edge may send the skier back into the item it was knocked from, which is then not
    // described twice.
    std::string again = p.second == p.first
                            ? "it again"
                            : "the " + std::string(courseKindName(p.second->kind)) + " " +
                                  p.second->name + " at (" + num(p.second->pos.x) + ", " +
                                  num(p.second->pos.y) + ")";
    fail(l, *p.first,
         "is a pinball pocket against the edge: a skier knocked at (" + near(p.at.x) + ", " +
             near(p.at.y) + ") riding " + (p.headingLeft ? "left" : "right") +
             " is turned back by the edge into " + again + " " + near(p.after) +
             " s later, with no tap" + (p.smallest ? " (at their smallest sizes)" : "") +
             "; stand it further from the edge, or close against it");
  }
}

}  // namespace

LayoutReport checkLayout(const RideModel& ride, const CourseLayout& l) {
  LayoutReport report{l.scene, l.name, {}};
  const float bottom = lowestEnd();
  checkPlacement(ride, l, bottom);
  const std::vector<int> cycles = cyclesOf(l.scene);
  checkEndLines(l, cycles, bottom);
  // One solver serves all the layout's cycles; only the query changes between them.
  LineSolver solver(ride, l);
  for (int cycle : cycles) report.cycles.push_back(checkCycle(l, solver, cycle));
  checkPockets(ride, l);
  return report;
}

void checkTreePictures(const std::vector<CourseLayout>& layouts) {
  // Pictures of solid trees are collected from all layouts before any pass tree is looked at, so a
  // clash between two scenes is found whichever comes first.
  std::set<std::string> solid;
  for (const auto& l : layouts)
    for (const auto& it : l.items)
      if (it.kind == CourseKind::Tree && !it.pass)
        solid.insert(it.variants.begin(), it.variants.end());
  for (const auto& l : layouts)
    for (const auto& it : l.items) {
      if (it.kind != CourseKind::Tree || !it.pass) continue;
      for (const auto& picture : it.variants)
        if (solid.count(picture))
          fail(l, it,
               "lets the skier through but may draw " + picture +
                   ", a picture of the trees that bounce it; a pass tree needs pictures of its "
                   "own (place it as a passtree)");
    }
}

std::vector<LayoutReport> checkCourses(const ContentDB& db) {
  std::vector<LayoutReport> out;
  bool any = false;
  for (const auto& s : stageScenes()) any = any || db.scene(s);
  // With no stage scene there is nothing to check, and the ride model is not read at all.
  if (!any) return out;
  const RideModel ride = readRideModel(db);
  std::vector<CourseLayout> all;
  for (const auto& s : stageScenes()) {
    if (!db.scene(s)) continue;
    for (CourseLayout& l : readLayouts(db, s)) all.push_back(std::move(l));
  }
  checkTreePictures(all);
  for (const CourseLayout& l : all) out.push_back(checkLayout(ride, l));
  return out;
}

}  // namespace fl::game
