#include "game/course/Heart.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/ui/HeartNotice.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

namespace {
constexpr int kKinds = 5;
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};
// The dropped ball comes in above the spawn anchor, somewhere between the
// left of the track's middle and the anchor's x, rolling steeply.
constexpr float kDropAbove = 5;
constexpr float kDropLeftmost = -5;
constexpr float kDropTilt = 30;
}  // namespace

void Heart::reflect(TypeBuilder<Heart>& t) {
  t.field("item", &Heart::item).op("Boom", &Heart::Boom);
}

void Heart::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.object();
  if (o.compareTag("hut") || o.compareTag("topland")) object().setActive(false);
}

void Heart::RandomCheck() {
  const auto* run = world().service<RunContext>();
  const int last = run ? run->lastHeart : 0;
  do item = engine().random().range(1, kKinds + 1);
  while (item == last);
}

SceneObject* Heart::effect(const char* tag, const Color* tint) {
  ObjectPooler* pool = world().service<ObjectPooler>();
  SceneObject* fx = pool ? pool->GetPooledObject(tag) : nullptr;
  if (!fx) return nullptr;
  fx->setPosition(object().position());
  fx->setEuler(object().euler());
  if (tint)
    if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = *tint;
  fx->setActive(true);
  return fx;
}

void Heart::dropSnowball() {
  // The view's spawn anchor: the run controller keeps it on the object
  // "point" at the top of the view. (A lookup by that name could as well
  // find a zombie's burst anchor, which shares it.)
  const auto* run = world().service<RunContext>();
  snowpo = run ? run->spawnAnchor : Vec3{};
  ObjectPooler* pool = world().service<ObjectPooler>();
  if (SceneObject* b = pool ? pool->GetPooledObject("sball") : nullptr) {
    const float x = engine().random().range(kDropLeftmost, snowpo.x);
    b->setPosition({x, snowpo.y + kDropAbove, snowpo.z});
    b->setEuler({0, 0, kDropTilt});
    b->setActive(true);
  }
}

void Heart::Boom() {
  RandomCheck();
  if (auto* run = world().service<RunContext>()) run->lastHeart = item;
  engine().trace().emit("heart", [&](nlohmann::json& j) { j["item"] = item; });
  if (auto* notice = world().service<HeartNotice>()) notice->Show(item);
  SoundEffects* se = world().service<SoundEffects>();
  switch (item) {
    case kRefill:
      effect("heartFx");
      if (se) se->PlayItem01SE();
      break;
    case kShockWave:
      effect("shockwave");
      if (se) se->PlayItem02SE();
      break;
    case kSnowball:
      effect("fx", &kCyan);
      dropSnowball();
      if (se) {
        se->PlaySnowballDownSE();
        se->PlayItem03SE();
      }
      break;
    case kGrow:
      effect("fx", &kMagenta);
      if (se) se->PlayItem04SE();
      break;
    case kShrink:
      effect("fx", &kYellow);
      if (se) se->PlayItem05SE();
      break;
  }
  object().setActive(false);
}

}  // namespace fl::game
