/*
 * Running is a routine that calls MoveDown() once a frame until Stop(), grab() or freeze() ends
 * it; Move() starts it again. monvec and the Y rotation describe the same heading, and SwitchVec()
 * turns both together. boost() saves the speed that Stop() and grab() later restore. A catch makes
 * the zombie a child of the skier, and letGo() or destroySelf() ends that hold.
 */
#include "game/zombies/ZombieRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/character/chMove.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/ui/SEmanager.h"

namespace fl::game {

namespace {
constexpr Color kBurst{0, 1, 0, 1};
}

void ZombieRunner::start() {
  // Read once per copy, after its first activation has already stepped.
  limitpos = GameManager::setpoint;
}

void ZombieRunner::beginRun() {
  setmove = 1;
  startRoutine("MonsterMove");
  Countsetpox();
  setActive(touch01, true);
  setActive(touch02, false);
}

void ZombieRunner::Countsetpox() {
  // Without a marker the previous margin stays.
  if (posinfo) setpox = std::fabs(object().position().x - posinfo->position().x);
}

fl::Routine ZombieRunner::MonsterMove() {
  for (;;) {
    MoveDown();
    co_await fl::nextFrame();
  }
}

void ZombieRunner::MoveDown() {
  SceneObject& o = object();
  const float distance = sp * engine().time().deltaTime;
  // The step is along the object's own axis, so a Y rotation of 180 turns the same negative x into
  // movement towards +x.
  o.translate({-distance, 0, 0});
  Vec3 p = o.position();
  // With a bound of 10 and a margin of 1, the root may go no further than x = -9. Beyond that it
  // is put back at -9 before turning, so the next frame starts inside the edge.
  if (monvec == 1 && p.x - setpox < -limitpos.x) {
    o.setPosition({setpox - limitpos.x, p.y, p.z});
    SwitchVec();
  }
  // Read again because the left edge may have moved the root.
  p = o.position();
  if (monvec == 0 && limitpos.x < p.x + setpox) {
    o.setPosition({limitpos.x - setpox, p.y, p.z});
    SwitchVec();
  }
}

void ZombieRunner::SwitchVec() {
  SceneObject& o = object();
  const Vec3 e = o.euler();
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
  if (monvec == 1)
    monvec = 0;
  else if (monvec == 0)
    monvec = 1;
}

void ZombieRunner::boost(float speed) {
  // Saved before sp is overwritten. A second boost without a Stop() between them saves the already
  // raised speed.
  spp = sp;
  sp = speed;
  if (SEmanager* se = SEmanager::instance) se->PlayZombieSE();
}

void ZombieRunner::Stop() {
  // spp is 0 until the first boost, so this relies on one having happened.
  sp = spp;
  stopAllRoutines();
}

void ZombieRunner::Move() {
  startRoutine("MonsterMove");
}

void ZombieRunner::JombieOnSE() {
  if (SEmanager* se = SEmanager::instance) se->PlayJombieOnSE();
}

void ZombieRunner::MoveSet() {
  const float step = sp * engine().time().deltaTime;
  // Moves by one frame's distance per call and tests no edge, unlike MoveDown().
  if (setmove == 2)
    object().translate({step, 0, 0});
  else if (setmove == 1)
    object().translate({-step, 0, 0});
}

void ZombieRunner::letGo(std::string_view releaseState) {
  object().setParent(nullptr, true);
  if (auto* a = object().getComponent<Animator>()) a->play(releaseState);
}

void ZombieRunner::destroySelf(std::string_view eatingState) {
  SceneObject& zombie = object();
  auto* a = zombie.getComponent<Animator>();
  // The eating state alone isn't enough: the parent must also carry a chMove that is still marked
  // as held, otherwise nobody is released.
  if (a && a->currentState() == eatingState)
    if (SceneObject* holder = zombie.parent())
      if (auto* ch = holder->getComponent<chMove>(); ch && ch->eat) ch->releaseHold("burst");
  // With no pool, or no "fx" object from it, the burst is skipped and the zombie still goes off.
  if (ObjectPooler* pool = ObjectPooler::SharedInstance)
    if (SceneObject* fx = pool->GetPooledObject("fx")) {
      if (point) {
        fx->setPosition(point->position());
        fx->setEuler(point->euler());
      }
      if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = kBurst;
      // Activated last, so the effect starts with its place and colour already set.
      fx->setActive(true);
    }
  zombie.setActive(false);
}

bool ZombieRunner::grab(SceneObject& skier, std::string_view eatingState, float heldSpeed,
                        int kind) {
  auto* ch = skier.getComponent<chMove>();
  // Refused before anything changes, so a failed grab leaves both sides as they were. The eat flag
  // keeps a second zombie off a held skier.
  if (!ch || ch->monvec != monvec || ch->eat) return false;
  SceneObject& zombie = object();
  sp = spp;
  // The run has to end first, or MonsterMove would go on shifting the zombie away from the skier.
  stopAllRoutines();
  auto* a = zombie.getComponent<Animator>();
  if (a) a->stop();
  zombie.setParent(&skier, true);
  // A local position, so it must follow setParent(): zero then means the skier's origin.
  zombie.setLocalPosition({0, 0, 0});
  zombie.setEuler(skier.euler());
  if (a) a->play(eatingState);
  // Marks the skier as held, which destroySelf() checks before it releases.
  ch->eat = true;
  ch->sp = heldSpeed;
  ch->EffectOn();
  ch->CamZoom(chMove::kZoomIn);
  ch->startRoutine("EnergyDown");
  engine().trace().emit("grab", [kind](nlohmann::json& j) { j["kind"] = kind; });
  return true;
}

// The object stays active and visible; only its motion and these two zones stop. The animator
// stays off until something enables it again, as JombieMove::onEnable() does.
void ZombieRunner::freeze() {
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(false);
  stopAllRoutines();
  setActive(touch01, false);
  setActive(touch02, false);
}

}  // namespace fl::game
