#pragma once
// The stage cycle: where the run is in the hundred stages (ten cycles of
// ten), what each stage asks (its gift goal and how its zombies come), the
// stage scene that holds its course, and the step to the next stage.
//
// Contract:
//  - It keeps no position of its own: the run context's `cycle` and
//    `stageInCycle` are the position, and `stage` follows from them through
//    countStage().
//  - applyCycle() sets the gift goal and the difficulty from the cycle's row
//    and switches off what the stage does without (the second zombie kind,
//    the small or the big balls); outside cycles 1..10 it changes nothing.
//  - loadStageScene() loads the cycle's stage scene additively, or after the
//    last cycle stores the game as completed and loads the ending, which
//    replaces the game scene. unloadStageScene() unloads the scene of the
//    attempt that just ended, even when advance() has already moved on.
//  - advance() moves on one stage and stores the new position as one batch
//    of settings writes.
namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;
class HazardGroups;

class StageCycle {
 public:
  /// How the stage's zombies come: seconds from one to the next, their speed
  /// range and their heading range (degrees below the horizontal).
  struct Difficulty {
    float maketime = 0;
    float zspeedmin = 0, zspeedmax = 0;
    float zrotatemin = 0, zrotatemax = 0;
  };

  StageCycle(Engine& engine, RunContext& run, HazardGroups& hazards)
      : engine_(engine), run_(run), hazards_(hazards) {}

  void countStage();
  void applyCycle();
  void loadStageScene();
  void unloadStageScene();
  void advance();
  const Difficulty& difficulty() const { return difficulty_; }

 private:
  Engine& engine_;
  RunContext& run_;
  HazardGroups& hazards_;
  Difficulty difficulty_;
};

}  // namespace fl::game
