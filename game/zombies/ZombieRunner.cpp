/*
 * Carries the run, the bounce, the catch and the removal for both zombie kinds. beginRun() starts
 * Descend, which calls MoveDown once a frame, and MoveDown turns the zombie at the edges through
 * reverse(). boost() saves the old speed before changing it; Stop() and grab() put that speed back
 * and end the routines, and Move() starts the run again.
 */
#include "game/zombies/ZombieRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

namespace {
constexpr Color kBurst{0, 1, 0, 1};
}

void ZombieRunner::start() {
  // Read once per copy, after its first activation has already stepped.
  const auto* run = world().service<RunContext>();
  limit = run ? run->spawnAnchor : Vec3{};
}

void ZombieRunner::beginRun() {
  sideStep = 1;
  startRoutine("MonsterMove");
  measureMargin();
  setActive(noticeZone, true);
  setActive(catchZone, false);
}

void ZombieRunner::measureMargin() {
  // A zombie at x 3 with its marker at 2.2 gets a margin of 0.8; without a marker the old margin
  // stays.
  if (marginMarker) margin = std::fabs(object().position().x - marginMarker->position().x);
}

fl::Routine ZombieRunner::Descend() {
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

void ZombieRunner::MoveDown() {
  SceneObject& o = object();
  const float distance = speed * engine().time().deltaTime;
  // The step follows the object's own axis, so at a Y rotation of 180 the same negative x runs it
  // to the right.
  o.translate({-distance, 0, 0});
  Vec3 p = o.position();
  // With limit.x 5 and margin 1, a zombie at -4.3 reaches out to -5.3, past -5, so it is put at -4
  // and turned.
  if (headingLeft == 1 && p.x - margin < -limit.x) {
    o.setPosition({margin - limit.x, p.y, p.z});
    reverse();
  }
  // Read again, because the left edge may just have moved it.
  p = o.position();
  if (headingLeft == 0 && limit.x < p.x + margin) {
    o.setPosition({limit.x - margin, p.y, p.z});
    reverse();
  }
}

void ZombieRunner::reverse() {
  SceneObject& o = object();
  const Vec3 e = o.euler();
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
  if (headingLeft == 1)
    headingLeft = 0;
  else if (headingLeft == 0)
    headingLeft = 1;
}

void ZombieRunner::boost(float to) {
  speedBeforeBoost = speed;
  speed = to;
  if (SoundEffects* se = world().service<SoundEffects>()) se->PlayZombieSE();
}

void ZombieRunner::Stop() {
  speed = speedBeforeBoost;
  stopAllRoutines();
}

void ZombieRunner::Move() {
  startRoutine("MonsterMove");
}

void ZombieRunner::PlayGrabSound() {
  if (SoundEffects* se = world().service<SoundEffects>()) se->PlayZombieGrab();
}

void ZombieRunner::MoveSet() {
  const float step = speed * engine().time().deltaTime;
  if (sideStep == 2)
    object().translate({step, 0, 0});
  else if (sideStep == 1)
    object().translate({-step, 0, 0});
}

void ZombieRunner::letGo(std::string_view releaseState) {
  object().setParent(nullptr, true);
  if (auto* a = object().getComponent<Animator>()) a->play(releaseState);
}

void ZombieRunner::destroySelf(std::string_view eatingState) {
  SceneObject& zombie = object();
  auto* a = zombie.getComponent<Animator>();
  // The eating state alone is not enough: the parent must also be a Skier marked as held, or there
  // is nobody to let go.
  if (a && a->currentState() == eatingState)
    if (SceneObject* holder = zombie.parent())
      if (auto* rider = holder->getComponent<Skier>(); rider && rider->held)
        rider->releaseHold("burst");
  if (ObjectPooler* pool = world().service<ObjectPooler>())
    if (SceneObject* fx = pool->GetPooledObject("fx")) {
      if (point) {
        fx->setPosition(point->position());
        fx->setEuler(point->euler());
      }
      // Coloured and placed before it is activated, so the effect starts green and at the anchor.
      if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = kBurst;
      fx->setActive(true);
    }
  // Reached without a pool or a pooled effect too; only the burst is missing then.
  zombie.setActive(false);
}

bool ZombieRunner::grab(SceneObject& skier, std::string_view eatingState, float heldSpeed,
                        int kind) {
  auto* rider = skier.getComponent<Skier>();
  // A skier with the other heading, or one already held, is refused before anything changes, so
  // false leaves both sides as they were.
  if (!rider || rider->headingLeft != headingLeft || rider->held) return false;
  SceneObject& zombie = object();
  speed = speedBeforeBoost;
  // The run has to end here, or its next step would carry the zombie off the skier's origin.
  stopAllRoutines();
  auto* a = zombie.getComponent<Animator>();
  if (a) a->stop();
  zombie.setParent(&skier, true);
  // Local zero means the skier's origin only after the parenting above.
  zombie.setLocalPosition({0, 0, 0});
  zombie.setEuler(skier.euler());
  if (a) a->play(eatingState);
  rider->held = true;
  rider->speed = heldSpeed;
  rider->EffectOn();
  rider->zoomCamera(Skier::kZoomIn);
  rider->startRoutine("EnergyDown");
  engine().trace().emit("grab", [kind](nlohmann::json& j) { j["kind"] = kind; });
  return true;
}

void ZombieRunner::freeze() {
  // Both kinds enable the animator again in their onEnable().
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(false);
  stopAllRoutines();
  setActive(noticeZone, false);
  setActive(catchZone, false);
}

}  // namespace fl::game
