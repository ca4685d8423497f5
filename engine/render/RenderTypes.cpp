#include "engine/anim/AnimProperty.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"

namespace fl {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background)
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

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("rate", &ParticleSystem::rate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("gravity", &ParticleSystem::gravity)
      .field("startColor", &ParticleSystem::startColor)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("endAlpha", &ParticleSystem::endAlpha)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("sprite", &ParticleSystem::sprite)
      .field("sortingLayer", &ParticleSystem::sortingLayer)
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop);
}

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time)
      .field("width", &TrailRenderer::width)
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

  // Animation clips swap a renderer's sprite (a gift box opening) and fade or
  // tint it; the same tracks drive a UI image on an object without a renderer.
  registerAnimProperty(
      "sprite", AnimValueKind::String,
      [](SceneObject& o, const AnimValue& v) {
        SpriteRef* ref = nullptr;
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          ref = &r->sprite;
        } else if (auto* i = o.getComponent<Image>()) {
          ref = &i->sprite;
        }
        if (ref && ref->name != v.text) ref->name = std::string(v.text);
      },
      [](SceneObject& o, AnimValue& out) {
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          out.text = r->sprite.name;
        } else if (auto* i = o.getComponent<Image>()) {
          out.text = i->sprite.name;
        } else {
          return false;
        }
        return true;
      });
  registerAnimProperty(
      "color", AnimValueKind::Color,
      [](SceneObject& o, const AnimValue& v) {
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          r->color = v.color;
        } else if (auto* i = o.getComponent<Image>()) {
          i->color = v.color;
        }
      },
      [](SceneObject& o, AnimValue& out) {
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          out.color = r->color;
        } else if (auto* i = o.getComponent<Image>()) {
          out.color = i->color;
        } else {
          return false;
        }
        return true;
      });
}

}  // namespace fl
