#include "game/run/StageCycle.h"

#include <array>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/run/HazardGroups.h"
#include "game/shared/GiftGoal.h"
#include "game/shared/RunContext.h"

namespace fl::game {

namespace {

// A hundred stages: ten cycles of ten. A cycle past the last one means the
// game was completed.
constexpr int kStagesPerCycle = 10;
constexpr int kLastCycle = 10;

bool playableCycle(int c) {
  return c >= 1 && c <= kLastCycle;
}

bool oddCycle(int c) {
  return c % 2 == 1;
}

// Each difficulty value has two columns: the first stage of a cycle opens
// with a burst of faster, steeper zombies coming more often; the other nine
// stages share the second column.
struct ByStage {
  float firstStage;
  float laterStages;
  float of(int stageInCycle) const { return stageInCycle == 1 ? firstStage : laterStages; }
};

// One row per pair of cycles, as the gift goals go (GiftGoal.h).
struct CycleRow {
  ByStage maketime;   // seconds from one zombie to the next
  ByStage zspeedmin;  // their speed range, world units per second
  ByStage zspeedmax;
  ByStage zrotatemax;  // the steepest heading, degrees below the horizontal
};

constexpr std::array<CycleRow, kLastCycle / 2> kCycleRows{{
    {{4, 9}, {9, 9}, {13, 10}, {22, 20}},
    {{3.5f, 8}, {10, 9}, {13.5f, 10.5f}, {24, 22}},
    {{3, 7}, {11, 9}, {14, 11}, {26, 24}},
    {{2.5f, 6}, {12, 9}, {14.5f, 11.5f}, {28, 26}},
    {{2, 5}, {13, 9}, {15, 12}, {30, 28}},
}};

// The shallowest heading of every stage.
constexpr float kZRotateMin = 15;

}  // namespace

void StageCycle::countStage() {
  run_.stage = kStagesPerCycle * run_.cycle + run_.stageInCycle - kStagesPerCycle;
}

void StageCycle::applyCycle() {
  if (!playableCycle(run_.cycle)) return;
  const CycleRow& row = kCycleRows[(run_.cycle - 1) / 2];
  run_.giftGoal = giftGoal(run_.cycle);
  difficulty_.maketime = row.maketime.of(run_.stageInCycle);
  difficulty_.zspeedmin = row.zspeedmin.of(run_.stageInCycle);
  difficulty_.zspeedmax = row.zspeedmax.of(run_.stageInCycle);
  difficulty_.zrotatemin = kZRotateMin;
  difficulty_.zrotatemax = row.zrotatemax.of(run_.stageInCycle);

  if (oddCycle(run_.cycle)) {
    if (run_.stageInCycle == 5 || run_.stageInCycle == 6)
      hazards_.removeSecondKindZombies();
    else if (run_.stageInCycle == 9 || run_.stageInCycle == 10)
      hazards_.removeSmallBalls();
  } else if (run_.stageInCycle == 7 || run_.stageInCycle == 8) {
    hazards_.removeBigBalls();
  }
}

void StageCycle::loadStageScene() {
  if (playableCycle(run_.cycle)) {
    engine_.scenes().loadAdditive(oddCycle(run_.cycle) ? scene_names::kOddCourse
                                                       : scene_names::kEvenCourse);
  } else if (run_.cycle == kLastCycle + 1) {
    engine_.settings().setInt("stageclear", 1);
    engine_.scenes().load(scene_names::kEnding);
  }
}

void StageCycle::unloadStageScene() {
  if (!playableCycle(run_.cycle)) return;
  // A stage past the cycle's last means advance() already moved on to
  // the next cycle, so the scene that was played belongs to the other parity.
  const bool playedOdd = oddCycle(run_.cycle) != (run_.stageInCycle == kStagesPerCycle + 1);
  engine_.scenes().unload(playedOdd ? "st01" : "st02");
}

void StageCycle::advance() {
  Settings& s = engine_.settings();
  // The new position is one write: a kill between the keys would otherwise
  // leave the next cycle with a stage past its end, ten stages on.
  Settings::Batch position(s);
  run_.stageInCycle += 1;
  s.setInt("stageadd", run_.stageInCycle);
  run_.stage += 1;
  if (run_.stageInCycle > kStagesPerCycle) {
    run_.cycle += 1;
    s.setInt("gamecycle", run_.cycle);
    s.setInt("stageadd", 1);
  }
}

}  // namespace fl::game
