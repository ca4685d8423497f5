#pragma once
// The gifts a stage asks for, by its cycle: the stage cycle gives each
// attempt its goal from here, and the course checks measure every course
// against the same number.
namespace fl::game {

/// The gift goal of a cycle (1..10), one value for each pair of cycles; 0
/// outside.
inline int giftGoal(int cycle) {
  constexpr int kByPairOfCycles[] = {3, 5, 7, 9, 12};
  if (cycle < 1 || cycle > 10) return 0;
  return kByPairOfCycles[(cycle - 1) / 2];
}

}  // namespace fl::game
