// The stage cycle: the position in the hundred stages, the difficulty of each
// stage, the stage scenes and the zombie spawner.
#include <array>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/zombies/CommonZombie.h"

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

// One row per pair of cycles.
struct CycleRow {
  int giftboxcount;
  ByStage maketime;   // seconds from one zombie to the next
  ByStage zspeedmin;  // their speed range, world units per second
  ByStage zspeedmax;
  ByStage zrotatemax;  // the steepest heading, degrees below the horizontal
};

constexpr std::array<CycleRow, kLastCycle / 2> kCycleRows{{
    {3, {4, 9}, {9, 9}, {13, 10}, {22, 20}},
    {5, {3.5f, 8}, {10, 9}, {13.5f, 10.5f}, {24, 22}},
    {7, {3, 7}, {11, 9}, {14, 11}, {26, 24}},
    {9, {2.5f, 6}, {12, 9}, {14.5f, 11.5f}, {28, 26}},
    {12, {2, 5}, {13, 9}, {15, 12}, {30, 28}},
}};

// The shallowest heading of every stage.
constexpr float kZRotateMin = 15;

// The spawner waits at most this long before a zombie and the rest of the
// stage's interval after it, but never less than kMinGap.
constexpr float kSpawnLead = 3;
constexpr float kMinGap = 0.1f;
// Zombies come in this far above the spawn anchor.
constexpr float kSpawnAbove = 2;

void deactivateTagged(Engine& e, const char* tag) {
  for (SceneObject* o : e.findAllWithTag(tag)) o->setActive(false);
}

}  // namespace

void GameManager::SetStageCount() {
  stage = kStagesPerCycle * gamecycle + stageadd - kStagesPerCycle;
}

int GameManager::giftGoal(int cycle) {
  if (!playableCycle(cycle)) return 0;
  return kCycleRows[(cycle - 1) / 2].giftboxcount;
}

void GameManager::SetStageCycle() {
  if (!playableCycle(gamecycle)) return;
  const CycleRow& row = kCycleRows[(gamecycle - 1) / 2];
  giftboxcount = row.giftboxcount;
  diff_.maketime = row.maketime.of(stageadd);
  diff_.zspeedmin = row.zspeedmin.of(stageadd);
  diff_.zspeedmax = row.zspeedmax.of(stageadd);
  diff_.zrotatemin = kZRotateMin;
  diff_.zrotatemax = row.zrotatemax.of(stageadd);

  if (oddCycle(gamecycle)) {
    if (stageadd == 5 || stageadd == 6)
      DestroyZombie002();
    else if (stageadd == 9 || stageadd == 10)
      DestroySmBall();
  } else if (stageadd == 7 || stageadd == 8) {
    DestroySnowBall();
  }
}

void GameManager::LoadSceneAdd() {
  if (playableCycle(gamecycle)) {
    engine().scenes().loadAdditive(oddCycle(gamecycle) ? scene_names::kOddCourse
                                                       : scene_names::kEvenCourse);
  } else if (gamecycle == kLastCycle + 1) {
    engine().settings().setInt("stageclear", 1);
    engine().scenes().load(scene_names::kEnding);
  }
}

void GameManager::UnLoadScene() {
  if (!playableCycle(gamecycle)) return;
  // A stageadd past the cycle's last stage means NextStage already moved on to
  // the next cycle, so the scene that was played belongs to the other parity.
  const bool playedOdd = oddCycle(gamecycle) != (stageadd == kStagesPerCycle + 1);
  engine().scenes().unload(playedOdd ? "st01" : "st02");
}

void GameManager::NextStage() {
  Settings& s = engine().settings();
  // The new position is one write: a kill between the keys would otherwise
  // leave the next cycle with a stage past its end, ten stages on.
  Settings::Batch position(s);
  stageadd += 1;
  s.setInt("stageadd", stageadd);
  stage += 1;
  if (stageadd > kStagesPerCycle) {
    gamecycle += 1;
    s.setInt("gamecycle", gamecycle);
    s.setInt("stageadd", 1);
  }
}

Routine GameManager::GoBox() {
  for (;;) {
    etime = diff_.maketime - kSpawnLead;
    if (etime <= 0) etime = kMinGap;
    co_await wait(diff_.maketime > kSpawnLead ? kSpawnLead : diff_.maketime);
    MonsterSet(diff_.zspeedmin, diff_.zspeedmax, diff_.zrotatemin, diff_.zrotatemax);
    co_await wait(etime);
  }
}

void GameManager::MonsterSet(float smin, float smax, float rmin, float rmax) {
  Random& rnd = engine().random();
  const float speed = rnd.range(smin, smax);
  const float heading = rnd.range(rmin, rmax);
  ObjectPooler* pool = world().service<ObjectPooler>();
  SceneObject* z = pool ? pool->GetPooledObject("box") : nullptr;
  if (!z) return;
  const float x = rnd.range(0.0f, setpoint.x);
  z->setPosition({x, setpoint.y + kSpawnAbove, 0});
  z->setEuler({0, 0, heading});
  if (auto* m = z->getComponent<CommonZombie>()) m->speed = speed;
  z->setActive(true);
}

void GameManager::DestroyZombie002() {
  deactivateTagged(engine(), "zombie002");
}

void GameManager::DestroySmBall() {
  deactivateTagged(engine(), "smball");
}

void GameManager::DestroySnowBall() {
  deactivateTagged(engine(), "sball");
}

}  // namespace fl::game
