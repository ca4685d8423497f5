/*
 * Describes the render components to the engine's type system, so that their settings can be
 * reached by name. Each reflect() chains onto the builder it is given, pairing a string with a
 * member pointer; a range() bounds the field named just before it, so nothing may be slipped in
 * between. registerRenderTypes() then ties each class to its type name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace fl {

// The lower bound keeps the view from collapsing to no height: 0.01 is half of it, so at least
// 0.02 world units stay visible. sidesFrom may be 0, which turns the side scenery off.
void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .range(0.01, 1e4)
      .field("background", &Camera::background)
      .field("sides", &Camera::sides)
      .field("beyond", &Camera::beyond)
      .field("sidesFrom", &Camera::sidesFrom)
      .range(0, 1e4)
      .field("clearColor", &Camera::clearColor);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("sortingLayer", &SpriteRenderer::sortingLayer)
      .field("order", &SpriteRenderer::order)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

// The two kMaxBudget ranges are checked separately: burstCount 500 with maxParticles 64 fits both,
// yet a burst then yields at most 64 particles.
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("rate", &ParticleSystem::rate)
      .field("burstCount", &ParticleSystem::burstCount)
      .range(0, ParticleSystem::kMaxBudget)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("gravity", &ParticleSystem::gravity)
      .field("startColor", &ParticleSystem::startColor)
      .field("startSize", &ParticleSystem::startSize)
      .range(0, 1000)
      .field("endSize", &ParticleSystem::endSize)
      .range(0, 1000)
      .field("endAlpha", &ParticleSystem::endAlpha)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .range(0, ParticleSystem::kMaxBudget)
      .field("sprite", &ParticleSystem::sprite)
      .field("sortingLayer", &ParticleSystem::sortingLayer)
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop);
}

// kMaxPoints is not a field, since point() wraps its index by that constant.
void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time)
      .field("width", &TrailRenderer::width)
      .range(0, 1000)
      .field("color", &TrailRenderer::color)
      .field("emitting", &TrailRenderer::emitting)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("sortingLayer", &TrailRenderer::sortingLayer)
      .field("order", &TrailRenderer::order)
      .op("Clear", &TrailRenderer::clear);
}

void registerRenderTypes() {
  registerType<Camera>("Camera");
  registerType<SpriteRenderer>("SpriteRenderer");
  registerType<ParticleSystem>("ParticleSystem");
  registerType<TrailRenderer>("TrailRenderer");
}

}  // namespace fl
