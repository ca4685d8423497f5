// The stage cycle: the position in the hundred stages, the difficulty of each
// stage, the stage scenes and the zombie spawner.
#include <array>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/zombies/JombieMove.h"

namespace fl::game {

namespace {

// One row per pair of cycles. Each value has two columns: the first stage of a
// cycle opens with a burst of faster, steeper zombies coming more often; the
// other nine stages share the second column.
struct CycleRow {
  int giftboxcount;
  float maketime[2];
  float zspeedmin[2];
  float zspeedmax[2];
  float zrotatemax[2];
};

constexpr std::array<CycleRow, 5> kCycles{{
    {3, {4, 9}, {9, 9}, {13, 10}, {22, 20}},
    {5, {3.5f, 8}, {10, 9}, {13.5f, 10.5f}, {24, 22}},
    {7, {3, 7}, {11, 9}, {14, 11}, {26, 24}},
    {9, {2.5f, 6}, {12, 9}, {14.5f, 11.5f}, {28, 26}},
    {12, {2, 5}, {13, 9}, {15, 12}, {30, 28}},
}};

constexpr float kZRotateMin = 15;

void deactivateTagged(Engine& e, const char* tag) {
  for (SceneObject* o : e.findAllWithTag(tag)) o->setActive(false);
}

bool oddCycle(int c) {
  return c % 2 == 1;
}

}  // namespace

void GameManager::SetStageCount() {
  stage = 10 * gamecycle + stageadd - 10;
}

void GameManager::SetStageCycle() {
  if (gamecycle < 1 || gamecycle > 10) return;
  const CycleRow& row = kCycles[(gamecycle - 1) / 2];
  const int col = stageadd == 1 ? 0 : 1;
  giftboxcount = row.giftboxcount;
  diff_.maketime = row.maketime[col];
  diff_.zspeedmin = row.zspeedmin[col];
  diff_.zspeedmax = row.zspeedmax[col];
  diff_.zrotatemin = kZRotateMin;
  diff_.zrotatemax = row.zrotatemax[col];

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
  if (gamecycle >= 1 && gamecycle <= 10) {
    engine().scenes().loadAdditive(oddCycle(gamecycle) ? "st01" : "st02");
  } else if (gamecycle == 11) {
    engine().settings().setInt("stageclear", 1);
    engine().scenes().load("ending");
  }
}

void GameManager::UnLoadScene() {
  if (gamecycle < 1 || gamecycle > 10) return;
  // stageadd 11 means NextStage already moved on to the next cycle, so the
  // scene that was played belongs to the other parity.
  const bool playedOdd = oddCycle(gamecycle) != (stageadd == 11);
  engine().scenes().unload(playedOdd ? "st01" : "st02");
}

void GameManager::NextStage() {
  Settings& s = engine().settings();
  stageadd += 1;
  s.setInt("stageadd", stageadd);
  stage += 1;
  if (stageadd >= 11) {
    gamecycle += 1;
    s.setInt("gamecycle", gamecycle);
    s.setInt("stageadd", 1);
  }
}

Routine GameManager::GoBox() {
  for (;;) {
    etime = diff_.maketime - 3;
    if (etime <= 0) etime = 0.1f;
    co_await wait(diff_.maketime > 3 ? 3 : diff_.maketime);
    MonsterSet(diff_.zspeedmin, diff_.zspeedmax, diff_.zrotatemin, diff_.zrotatemax);
    co_await wait(etime);
  }
}

void GameManager::MonsterSet(float smin, float smax, float rmin, float rmax) {
  Random& rnd = engine().random();
  const float speed = rnd.range(smin, smax);
  const float heading = rnd.range(rmin, rmax);
  SceneObject* z =
      ObjectPooler::SharedInstance ? ObjectPooler::SharedInstance->GetPooledObject("box") : nullptr;
  if (!z) return;
  const float x = rnd.range(0.0f, setpoint.x);
  z->setPosition({x, setpoint.y + 2, 0});
  z->setEuler({0, 0, heading});
  if (auto* m = z->getComponent<JombieMove>()) m->sp = speed;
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
