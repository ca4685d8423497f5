/*
 * Frees the held character first, then places and colours a pooled effect before switching it on,
 * and deactivates the zombie last; a missing animator, parent, pool or effect skips only its own
 * part.
 */
#include "game/zombies/ZombieSteps.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/chMove.h"
#include "game/course/ObjectPooler.h"

namespace fl::game::zombie {

namespace {
constexpr Color kBurst{0, 1, 0, 1};
}

void destroySelf(SceneObject& zombie, std::string_view eatingState, const ObjectRef& point) {
  auto* a = zombie.getComponent<Animator>();
  if (a && a->currentState() == eatingState)
    if (SceneObject* holder = zombie.parent())
      if (auto* ch = holder->getComponent<chMove>(); ch && ch->eat) {
        ch->StopEat();
        ch->eat = false;
      }
  if (ObjectPooler* pool = ObjectPooler::SharedInstance)
    if (SceneObject* fx = pool->GetPooledObject("fx")) {
      // With no point the effect still plays, wherever the pooled object already stands.
      if (point) {
        fx->setPosition(point->position());
        fx->setEuler(point->euler());
      }
      if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = kBurst;
      fx->setActive(true);
    }
  zombie.setActive(false);
}

}  // namespace fl::game::zombie
