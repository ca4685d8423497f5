#pragma once
// What the two zombie kinds' trigger zones share. Each kind keeps its own
// zone types (content names them), and only the kind's runner (CommonZombie or
// JumpingZombie) on the zombie they belong to is ever driven.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace fl::game {

/// "endlineset" and "topland": the lines that take a placed zombie away.
inline bool isRemovalLine(const SceneObject& o) {
  return o.compareTag("endlineset") || o.compareTag("topland");
}

/// The lunge of a zombie that noticed the skier.
inline void lunge(SceneObject& zombie, std::string_view state) {
  if (auto* a = zombie.getComponent<Animator>()) a->play(state);
}

/// Takes a zombie off the slope, its runner's routines stopped first so none
/// resumes on a zombie that is gone.
template <class Runner>
void retire(SceneObject& zombie) {
  if (auto* m = zombie.getComponent<Runner>()) m->stopAllRoutines();
  zombie.setActive(false);
}

/// A catch zone sits two levels below its zombie: a skier touching it is
/// grabbed by the zombie's runner (eating `eatingState`, held at
/// `heldSpeed`, traced with `kind`), and the zone then switches itself off.
template <class Runner>
void catchSkier(Behaviour& zone, Collider& other, std::string_view eatingState, float heldSpeed,
                int kind) {
  SceneObject& o = other.object();
  if (!o.compareTag("ch")) return;
  SceneObject* reach = zone.object().parent();
  SceneObject* zombie = reach ? reach->parent() : nullptr;
  auto* m = zombie ? zombie->getComponent<Runner>() : nullptr;
  if (m && m->grab(o, eatingState, heldSpeed, kind)) zone.object().setActive(false);
}

}  // namespace fl::game
