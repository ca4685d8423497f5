#pragma once
// The rules every layout of the stage scenes must keep, checked with the
// rest of the content:
//   - every object stands on the track: |x| within the track's half-width,
//     y between the course's start and the longest course's end line;
//   - no two objects' footprints (at their largest sizes) overlap;
//   - no tree or rock makes a pinball pocket against an edge (Pockets.h);
//   - no object straddles the end line of a shorter course, and no tree or
//     rock stands in the finish stretch just above any end line, where the
//     sleigh may appear anywhere across the track;
//   - above the end line of each cycle that plays the layout, comfortably
//     more gift boxes than the cycle's goal;
//   - a line exists (LineSolver) that collects the goal above the finish
//     stretch, without a hit, with taps at least kFairTapGap apart;
//   - across the layouts, a tree the skier rides through (`pass`) never
//     draws a picture that a tree bouncing it draws: the player must tell
//     the two apart at a glance.
// A failing layout is a ContentError naming the file and line that placed
// the object, and the scene, the layout and the object.
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "tools/CourseModel.h"

namespace fl::game {

/// The shortest time between two taps a fair course may ask for.
constexpr float kFairTapGap = 0.3f;
/// How far above an end line no tree or rock may stand: one full crossing of
/// the track above the sleigh, which stands 5 above the line.
constexpr float kFinishStretch = 11;
/// Tap gaps at which the difficulty figure is measured, ascending.
const std::vector<float>& difficultyGaps();

/// The gifts a cycle's course must hold above its end line.
int comfortableGifts(int goal);

/// What the check found for one cycle of one layout.
struct CycleReport {
  int cycle = 0;
  float endY = 0;
  int goal = 0;
  int giftsAbove = 0;
  float hardestGap = 0;  ///< seconds; the larger, the easier
};

struct LayoutReport {
  std::string scene, layout;
  std::vector<CycleReport> cycles;  ///< the cycles of its scene, in order
};

/// Checks one layout; throws ContentError at the first broken rule.
LayoutReport checkLayout(const RideModel& ride, const CourseLayout& layout);

/// Pass trees against solid ones, over every layout given. Throws
/// ContentError naming the first pass tree that shares a picture.
void checkTreePictures(const std::vector<CourseLayout>& layouts);

/// Checks every layout of the stage scenes present in `db` (none: nothing
/// to check). Throws ContentError at the first broken rule.
std::vector<LayoutReport> checkCourses(const ContentDB& db);

}  // namespace fl::game
