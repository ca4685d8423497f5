#include "game/run/HazardGroups.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowStage.h"
#include "game/shared/RunContext.h"
#include "game/shared/SlideControl.h"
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

// Zombies come in this far above the spawn anchor.
constexpr float kSpawnAbove = 2;

void deactivateTagged(Engine& e, const char* tag) {
  for (SceneObject* o : e.findAllWithTag(tag)) o->setActive(false);
}

template <class Run>
void freezeKind(Engine& e, const char* tag) {
  for (SceneObject* o : e.findAllWithTag(tag)) {
    if (auto* run = o->getComponent<Run>()) run->stopRoutine("MonsterMove");
    if (auto* a = o->getComponent<Animator>()) a->setEnabled(false);
  }
}

template <class Run>
void runKind(Engine& e, const char* tag, const char* holding) {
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

void HazardGroups::stopZombies() {
  freezeKind<CommonZombie>(engine_, kFirstKind);
  freezeKind<JumpingZombie>(engine_, kSecondKind);
}

void HazardGroups::startZombies() {
  runKind<CommonZombie>(engine_, kFirstKind, kFirstKindHolding);
  runKind<JumpingZombie>(engine_, kSecondKind, kSecondKindHolding);
}

void HazardGroups::releaseSpawnedZombies() {
  for (SceneObject* o : engine_.findAllWithTag(kFirstKind)) {
    const auto* marker = o->getComponent<ZombieKind>();
    if (!marker || marker->kind != kSpawned || !o->parent()) continue;
    o->setParent(nullptr, true);
    o->setActive(false);
  }
}

// Only the slide stages have a slide to command: elsewhere its control value
// is left as it is.
void HazardGroups::restartSlide() {
  switch (slideOf(run_.cycle, run_.stageInCycle)) {
    case Slide::SmallBalls:
      removeSmallBalls();
      slides_.request = SnowStage::kStart;
      break;
    case Slide::BigBall:
      removeBigBalls();
      slides_.request = SnowStage::kStart;
      break;
    case Slide::None:
      break;
  }
}

void HazardGroups::stopSlide() {
  switch (slideOf(run_.cycle, run_.stageInCycle)) {
    case Slide::SmallBalls:
      freezeSmallBalls();
      slides_.request = SnowStage::kStop;
      break;
    case Slide::BigBall:
      freezeBigBalls();
      slides_.request = SnowStage::kStop;
      break;
    case Slide::None:
      break;
  }
}

void HazardGroups::freezeSmallBalls() {
  for (SceneObject* o : engine_.findAllWithTag("smball")) freezeBall(o);
}

void HazardGroups::freezeBigBalls() {
  // The tag is on the ball's collider; what rolls it is on its parent.
  for (SceneObject* o : engine_.findAllWithTag("snowball")) freezeBall(o->parent());
}

void HazardGroups::removeSpawnedZombies() {
  for (SceneObject* o : engine_.findAllWithTag(kFirstKind)) {
    const auto* marker = o->getComponent<ZombieKind>();
    if (marker && marker->kind == kSpawned) o->setActive(false);
  }
}

void HazardGroups::removeEffects() {
  for (SceneObject* o : engine_.findAllWithTag("FX")) o->setActive(false);
  // A gift still flying to the counter would land in the new attempt and
  // count there.
  for (SceneObject* o : engine_.findAllWithTag("giftani")) o->setActive(false);
}

void HazardGroups::removeSecondKindZombies() {
  deactivateTagged(engine_, kSecondKind);
}

void HazardGroups::removeSmallBalls() {
  deactivateTagged(engine_, "smball");
}

void HazardGroups::removeBigBalls() {
  deactivateTagged(engine_, "sball");
}

void HazardGroups::spawnZombie(float minSpeed, float maxSpeed, float minHeading, float maxHeading) {
  Random& rnd = engine_.random();
  const float speed = rnd.range(minSpeed, maxSpeed);
  const float heading = rnd.range(minHeading, maxHeading);
  ObjectPooler* pool = engine_.service<ObjectPooler>();
  SceneObject* z = pool ? pool->GetPooledObject("box") : nullptr;
  if (!z) return;
  const float x = rnd.range(0.0f, run_.spawnAnchor.x);
  z->setPosition({x, run_.spawnAnchor.y + kSpawnAbove, 0});
  z->setEuler({0, 0, heading});
  if (auto* m = z->getComponent<CommonZombie>()) m->speed = speed;
  z->setActive(true);
}

}  // namespace fl::game
