/*
 * Polls, on each update, the particle system that start() looked up, and switches the object off
 * when the pointer is null or the system has died.
 */
#include "game/ui/EffectRecycler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace fl::game {

void EffectRecycler::reflect(TypeBuilder<EffectRecycler>&) {}

void EffectRecycler::start() {
  ps = object().getComponent<ParticleSystem>();
}

void EffectRecycler::update() {
  if (!ps || !ps->isAlive()) object().setActive(false);
}

}  // namespace fl::game
