#include "game/course/Snowball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowballRoll.h"
#include "game/skier/Skier.h"
#include "game/ui/SoundEffects.h"
#include "game/zombies/ZombieRunner.h"

namespace fl::game {

namespace {
constexpr Color kCyan{0, 1, 1, 1};
// The object a character rides in.
constexpr std::string_view kCarrier = "snowball";
// The character goes by one of these tags, by its size.
constexpr const char* kCharacterTags[] = {"ch", "chbig", "chsmall"};
// Riders sink to this distance from the middle, in the ball's own units (its
// picture's edge is at 0.68), at this rate per second.
constexpr float kInnerRadius = 0.25f;
constexpr float kSinkRate = 8;

bool isRider(const SceneObject& o) {
  return o.getComponent<Skier>() || o.getComponent<ZombieRunner>();
}

void burstAt(const World& world, Vec3 at) {
  ObjectPooler* pool = world.service<ObjectPooler>();
  if (SceneObject* fx = pool ? pool->GetPooledObject("snowburst") : nullptr) {
    fx->setPosition(at);
    fx->setActive(true);
  }
}
}  // namespace

void Snowball::reflect(TypeBuilder<Snowball>& t) {
  t.op("OutJombies", &Snowball::DropZombies)
      .op("OutSanta", &Snowball::DropSkier)
      .op("Burst", &Snowball::Burst);
}

void Snowball::update() {
  const SceneObject& me = object();
  const float keep = portableExp(-kSinkRate * engine().time().deltaTime);
  for (std::size_t i = 0; i < me.children().size(); ++i) {
    SceneObject* c = me.child(i);
    if (!c || !isRider(*c)) continue;
    const Vec3 p = c->localPosition();
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    if (d <= kInnerRadius) continue;
    const float to = std::max(kInnerRadius, d * keep) / d;
    c->setLocalPosition({p.x * to, p.y * to, p.z});
  }
}

void Snowball::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("land")) {
    DropZombies(1);
    // Going back to the pool would take a rider out of the scene with the
    // ball, and with it the drain that ends a trapped run.
    setDownRider();
    if (SceneObject* root = object().parent())
      if (auto* m = root->getComponent<SnowballRoll>()) m->returnToPool();
  } else if (o.compareTag("gameover")) {
    DropZombies(1);
    DropSkier();
    if (SoundEffects* se = world().service<SoundEffects>()) se->PlayZombieBurst();
    if (object().compareTag("snowballs"))
      if (SceneObject* root = object().parent()) root->setActive(false);
    ObjectPooler* pool = world().service<ObjectPooler>();
    if (SceneObject* fx = pool ? pool->GetPooledObject("fx") : nullptr) {
      fx->setPosition(object().position());
      fx->setEuler(object().euler());
      if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = kCyan;
      fx->setActive(true);
    }
  }
}

void Snowball::DropZombies(int a) {
  for (SceneObject* z : engine().findAllWithTag("box")) {
    if (z->parent() != &object()) continue;
    z->setParent(nullptr, true);
    if (a == 1) z->setActive(false);
  }
}

void Snowball::DropSkier() {
  // An enlarged or shrunk character wears another tag; it is carried all the
  // same.
  for (const char* tag : kCharacterTags) {
    SceneObject* character = engine().findWithTag(tag);
    if (!character) continue;
    if (SceneObject* p = character->parent(); p && p->name() == kCarrier)
      character->setParent(nullptr, true);
    return;
  }
}

Skier* Snowball::rider() const {
  const SceneObject& me = object();
  for (std::size_t i = 0; i < me.children().size(); ++i)
    if (SceneObject* c = me.child(i))
      if (auto* m = c->getComponent<Skier>()) return m;
  return nullptr;
}

void Snowball::Burst() {
  DropZombies(1);
  setDownRider();
  burstAt(world(), object().position());
  if (SceneObject* root = object().parent())
    if (auto* m = root->getComponent<SnowballRoll>()) m->returnToPool();
}

float Snowball::radius() const {
  const auto* c = object().getComponent<CircleCollider>();
  if (!c) return 0;
  const Vec3 s = object().lossyScale();
  return c->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

void Snowball::setDownRider() {
  if (Skier* m = rider()) m->object().setParent(nullptr, true);
}

}  // namespace fl::game
