/*
 * start() looks the ParticleSystem up once and keeps the pointer; update() polls it each frame to
 * decide when to switch off.
 */
#include "game/ui/particle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace fl::game {

void particle::reflect(TypeBuilder<particle>&) {}

void particle::start() {
  ps = object().getComponent<ParticleSystem>();
}

void particle::update() {
  if (!ps || !ps->isAlive()) object().setActive(false);
}

}  // namespace fl::game
