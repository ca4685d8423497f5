/*
 * Sets up a stage scene once: it hides the ten layouts, shows one of them and moves the end line
 * to the cycle's height. start copies both numbers from the RunContext service into stage and
 * gamecycle, which SetStage and SetEndline read, so the copies must come first. Without that
 * service both are 0, no layout shows and the end line isn't moved.
 */
#include "game/course/StageManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

namespace {
// The end line of the first two cycles' courses; every second cycle the
// course grows by kCourseGrowth.
constexpr float kFirstEndlineY = -62;
constexpr float kCourseGrowth = 31;
// From this cycle on the courses are the longest, with no end-line clearing.
constexpr int kFirstCycleWithoutEndlineClear = 9;
}  // namespace

void StageManager::reflect(TypeBuilder<StageManager>& t) {
  t.field("stage001", &StageManager::stage001)
      .required()
      .field("stage002", &StageManager::stage002)
      .required()
      .field("stage003", &StageManager::stage003)
      .required()
      .field("stage004", &StageManager::stage004)
      .required()
      .field("stage005", &StageManager::stage005)
      .required()
      .field("stage006", &StageManager::stage006)
      .required()
      .field("stage007", &StageManager::stage007)
      .required()
      .field("stage008", &StageManager::stage008)
      .required()
      .field("stage009", &StageManager::stage009)
      .required()
      .field("stage010", &StageManager::stage010)
      .required()
      .field("endline", &StageManager::endline)
      .required()
      .field("endlineset", &StageManager::endlineset)
      .required();
}

std::array<ObjectRef*, 10> StageManager::layouts() {
  return {&stage001, &stage002, &stage003, &stage004, &stage005,
          &stage006, &stage007, &stage008, &stage009, &stage010};
}

// The integer division pairs the cycles: 1 and 2 give -62, 3 and 4 give -93, 9 and 10 give -186.
// Outside 1 to 10, y is left unwritten.
bool StageManager::endlineY(int cycle, float& y) {
  if (cycle < 1 || cycle > 10) return false;
  y = kFirstEndlineY - kCourseGrowth * float((cycle - 1) / 2);
  return true;
}

void StageManager::start() {
  SetStageOff();
  const auto* run = world().service<RunContext>();
  stage = run ? run->stageInCycle : 0;
  gamecycle = run ? run->cycle : 0;
  SetStage();
  SetEndline();
}

void StageManager::SetStageOff() {
  for (ObjectRef* r : layouts())
    if (auto* o = r->get()) o->setActive(false);
}

void StageManager::SetStage() {
  // Keeps stage - 1 inside the ten-element array; a stage of 0, as set without a run, would index
  // before its start.
  if (stage < 1 || stage > 10) return;
  if (auto* o = layouts()[stage - 1]->get()) o->setActive(true);
}

void StageManager::SetEndline() {
  float y = 0;
  if (!endlineY(gamecycle, y)) return;
  if (auto* o = endline.get()) o->setPosition({0, y, 0});
  if (auto* o = endlineset.get()) {
    o->setPosition({0, y, 0});
    if (gamecycle >= kFirstCycleWithoutEndlineClear) o->setActive(false);
  }
}

}  // namespace fl::game
