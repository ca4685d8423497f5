// The hazard groups: whatever moves on its own is frozen when the run stops
// for a continue, a game over or a clear, and set going again when a
// continue resumes it. Each group is found by its tag among the active
// objects at the moment of the call.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "game/course/SnowStage.h"
#include "game/run/GameManager.h"
#include "game/zombies/CommonZombie.h"
#include "game/zombies/JumpingZombie.h"
#include "game/zombies/ZombieKind.h"

namespace fl::game {

namespace {

// The tags of the two zombie kinds, and the pose of a zombie that holds the
// skier.
constexpr const char* kFirstKind = "box";
constexpr const char* kFirstKindHolding = "jombie001ani002";
constexpr const char* kSecondKind = "zombie002";
constexpr const char* kSecondKindHolding = "jombie002ani002";

// Spawned zombies carry this marker value; placed ones another.
constexpr int kSpawned = 1;

template <class Run>
void stopZombies(Engine& e, const char* tag) {
  for (SceneObject* o : e.findAllWithTag(tag)) {
    if (auto* run = o->getComponent<Run>()) run->stopRoutine("MonsterMove");
    if (auto* a = o->getComponent<Animator>()) a->setEnabled(false);
  }
}

template <class Run>
void startZombies(Engine& e, const char* tag, const char* holding) {
  for (SceneObject* o : e.findAllWithTag(tag)) {
    auto* a = o->getComponent<Animator>();
    // Still in the grab after the skier was freed: it has nothing to run on for.
    if (a && a->currentState() == holding) {
      o->setActive(false);
      continue;
    }
    if (a) {
      a->rebind();
      // Frozen by the stop; a zombie that slides on in a still pose looks
      // broken, so it animates again from its default state.
      a->setEnabled(true);
    }
    if (auto* run = o->getComponent<Run>()) run->startRoutine("MonsterMove");
  }
}

// The slide stages: the small balls on the ninth stage of odd cycles, the
// big snowball on the seventh of even ones.
enum class Slide { None, SmallBalls, BigBall };
Slide slideOf(int cycle, int stageInCycle) {
  if (cycle < 1 || cycle > 10) return Slide::None;
  if (cycle % 2 == 1) return stageInCycle == 9 ? Slide::SmallBalls : Slide::None;
  return stageInCycle == 7 ? Slide::BigBall : Slide::None;
}

// A ball rolls, spins and bounces in its own routines; stopping them leaves
// it where it is.
void freezeBall(SceneObject* o) {
  if (!o) return;
  for (const auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
}

}  // namespace

void GameManager::StopBoxMove() {
  stopZombies<CommonZombie>(engine(), kFirstKind);
  stopZombies<JumpingZombie>(engine(), kSecondKind);
}

void GameManager::StartBoxMove() {
  startZombies<CommonZombie>(engine(), kFirstKind, kFirstKindHolding);
  startZombies<JumpingZombie>(engine(), kSecondKind, kSecondKindHolding);
}

void GameManager::OutJombies() {
  for (SceneObject* o : engine().findAllWithTag(kFirstKind)) {
    const auto* marker = o->getComponent<ZombieKind>();
    if (!marker || marker->check != kSpawned || !o->parent()) continue;
    o->setParent(nullptr, true);
    o->setActive(false);
  }
}

// Only the slide stages have a slide to command: elsewhere its control value
// is left as it is.
void GameManager::GoSnowStage() {
  switch (slideOf(gamecycle, stageadd)) {
    case Slide::SmallBalls:
      DestroySmBall();
      slides_.request = SnowStage::kStart;
      break;
    case Slide::BigBall:
      DestroySnowBall();
      slides_.request = SnowStage::kStart;
      break;
    case Slide::None:
      break;
  }
}

void GameManager::StopSnowStage() {
  switch (slideOf(gamecycle, stageadd)) {
    case Slide::SmallBalls:
      StopSnowBalls();
      slides_.request = SnowStage::kStop;
      break;
    case Slide::BigBall:
      StopSnowBall();
      slides_.request = SnowStage::kStop;
      break;
    case Slide::None:
      break;
  }
}

void GameManager::StopSnowBalls() {
  for (SceneObject* o : engine().findAllWithTag("smball")) freezeBall(o);
}

void GameManager::StopSnowBall() {
  // The tag is on the ball's collider; what rolls it is on its parent.
  for (SceneObject* o : engine().findAllWithTag("snowball")) freezeBall(o->parent());
}

}  // namespace fl::game
