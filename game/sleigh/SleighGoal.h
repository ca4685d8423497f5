#pragma once
// The stage's goal: once the gifts collected reach the stage's number, the
// sleigh is placed for the skier to reach.
//
// Contract:
//  - check() writes RunState::GiftGoalMet once the gifts reach the goal,
//    unless the goal was already met in this attempt; the run controller
//    answers that value by calling place() and marking the goal met.
//  - place() puts the sleigh 5 units above the loaded stage's "gameover" line
//    at a random x inside the playfield (mirrored on the left half), shows
//    it and traces {"event":"sleigh","x","y","sx"}; a stage without the line
//    has no sleigh, and nothing is drawn from the random source.
//  - removeSleighs() switches off every sleigh ("hut"), for the next set-up.
#include "engine/core/SceneObject.h"

namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;

class SleighGoal {
 public:
  SleighGoal(Engine& engine, RunContext& run, const ObjectRef& sleigh)
      : engine_(engine), run_(run), sleigh_(sleigh) {}

  void check();
  void place();
  void removeSleighs();

 private:
  Engine& engine_;
  RunContext& run_;
  const ObjectRef& sleigh_;
};

}  // namespace fl::game
