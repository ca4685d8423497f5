#pragma once
// Pinball pockets: an obstacle close enough to the track's edge that one
// knock leads to another before the player can do anything about it. A knock
// by a tree or rock turns the skier back (a pass tree lets it ride on), the
// edge turns it round again by itself, and a tap would only turn it back
// sooner: between the obstacle and the edge the skier is caught until it has
// descended past. A tree 2.5 units from the edge is the classic case: the
// bounce sends the skier to the edge, the edge sends it back into the tree,
// four times in a second.
//
// Every first contact the skier can make with a tree or rock is tried (any
// height, either heading, from the side or from above: taps can bring the
// skier anywhere), then the ride is followed without a tap for the window;
// a pocket is a second knock there that came after an edge turn. Obstacles
// are judged at their largest sizes (`reach`) and again at their smallest
// (`core`): a tree that shuts the edge off at its largest may leave a slot
// the skier fits in at its smallest.
//
// Not judged here: two obstacles side by side knocking the skier between
// them (a row's trees, a gate's posts), which no edge takes part in.
#include <vector>

#include "tools/CourseModel.h"

namespace fl::game {

/// How soon after a knock a second one leaves the player no answer.
constexpr float kPocketWindow = 1.0f;

struct Pocket {
  const CourseItem* first = nullptr;   ///< the obstacle of the first knock
  const CourseItem* second = nullptr;  ///< the obstacle of the second
  Vec2 at;                             ///< where the skier was at the first knock
  bool headingLeft = false;            ///< its heading as it came in
  float after = 0;                     ///< seconds from the first knock to the second
  bool smallest = false;               ///< found with the obstacles at their smallest sizes
};

/// One pocket for each tree or rock that starts one (the quickest second
/// knock found from it, at either size), in the layout's order; empty when
/// there is none.
std::vector<Pocket> findPockets(const RideModel& ride, const CourseLayout& layout,
                                float window = kPocketWindow);

}  // namespace fl::game
