#pragma once
// Finds a line down a course: a sequence of taps that collects a number of
// gift boxes without touching a tree or a rock, taps never closer together
// than a given gap. A course without such a line is unfair by construction;
// with one, the largest gap that still allows it says how hard the course is.
//
// The ride is discretised in time steps of one fortieth of an edge-to-edge
// crossing: the skier's x takes 41 positions across its band, moving one a
// step, turning by itself at both ends; a tap turns it. Judged
// conservatively, so that a line found is one a player can ride:
//   - hits against every size and mirroring an obstacle may draw (`reach`);
//   - a gift counts only if the skier covers the smallest box the gift may
//     draw (`core`) as it rides past the gift's height.
// Zombies, hearts and snowballs are left out: they move or help.
#include <vector>

#include "tools/CourseModel.h"

namespace fl::game {

struct LineQuery {
  int goal = 3;            ///< gifts to collect
  float stopY = -51;       ///< only gifts above this height count, and the line ends here
  float minTapGap = 0.3f;  ///< seconds between two taps, at least
  bool wantPath = false;   ///< fill LineResult::path and taps
};

struct LineResult {
  bool found = false;      ///< a line collects the goal without a hit
  int best = 0;            ///< the most gifts any hit-free line collects (up to the goal)
  std::vector<Vec2> path;  ///< the skier's positions along the line found, one a step
  std::vector<Vec2> taps;  ///< where it taps
  std::vector<int> gifts;  ///< indices into the layout's items of the gifts it takes
};

class LineSolver {
 public:
  LineSolver(const RideModel& ride, const CourseLayout& layout);

  LineResult solve(const LineQuery& q) const;

  /// The largest tap gap, among `gaps` (ascending), at which the goal can
  /// still be collected; 0 when none can.
  float hardestGap(LineQuery q, const std::vector<float>& gaps) const;

  static constexpr int kPositions = 41;
  float stepSeconds() const { return dt_; }

 private:
  struct Frontier;
  float xAt(int k) const { return -band_ + float(k) * dx_; }
  CourseBox skierAt(int k, float y) const;
  bool blocked(int k, float y, const std::vector<const CourseItem*>& hurts) const;
  void stepDown(Frontier& f, int t, float y, float yPrev,
                const std::vector<const CourseItem*>& hurts,
                const std::vector<int>& giftIndex) const;
  void extend(Frontier& f, int t, float y, int k, int h, int g, const bool* blockedAt,
              const std::vector<const CourseItem*>& crossing) const;
  void bestEnd(const Frontier& f, int& endK, int& endH, int& best) const;
  void walkBack(Frontier& f, int steps, float entryY, int k, int h, int g, LineResult& r) const;
  std::vector<int> giftsTaken(const std::vector<Vec2>& path,
                              const std::vector<int>& giftIndex) const;

  const RideModel& ride_;
  const CourseLayout& layout_;
  float band_, dx_, dy_, dt_;
};

}  // namespace fl::game
