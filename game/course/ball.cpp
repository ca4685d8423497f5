#include "game/course/ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/character/chMove.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowBallMove.h"
#include "game/ui/SEmanager.h"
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
  return o.getComponent<chMove>() || o.getComponent<ZombieRunner>();
}

void burstAt(Vec3 at) {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  if (SceneObject* fx = pool ? pool->GetPooledObject("snowburst") : nullptr) {
    fx->setPosition(at);
    fx->setActive(true);
  }
}
}  // namespace

void ball::reflect(TypeBuilder<ball>& t) {
  t.op("OutJombies", &ball::OutJombies).op("OutSanta", &ball::OutSanta).op("Burst", &ball::Burst);
}

void ball::update() {
  const SceneObject& me = object();
  const float keep = std::exp(-kSinkRate * engine().time().deltaTime);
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

void ball::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("land")) {
    OutJombies(1);
    // Going back to the pool would take a rider out of the scene with the
    // ball, and with it the drain that ends a trapped run.
    setDownRider();
    if (SceneObject* root = object().parent())
      if (auto* m = root->getComponent<SnowBallMove>()) m->DelSelf();
  } else if (o.compareTag("gameover")) {
    OutJombies(1);
    OutSanta();
    if (SEmanager* se = SEmanager::instance) se->PlayJombieExplosionSE();
    if (object().compareTag("snowballs"))
      if (SceneObject* root = object().parent()) root->setActive(false);
    ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (SceneObject* fx = pool ? pool->GetPooledObject("fx") : nullptr) {
      fx->setPosition(object().position());
      fx->setEuler(object().euler());
      if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = kCyan;
      fx->setActive(true);
    }
  }
}

void ball::OutJombies(int a) {
  for (SceneObject* z : engine().findAllWithTag("box")) {
    if (z->parent() != &object()) continue;
    z->setParent(nullptr, true);
    if (a == 1) z->setActive(false);
  }
}

void ball::OutSanta() {
  // An enlarged or shrunk character wears another tag; it is carried all the
  // same.
  for (const char* tag : kCharacterTags) {
    SceneObject* ch = engine().findWithTag(tag);
    if (!ch) continue;
    if (SceneObject* p = ch->parent(); p && p->name() == kCarrier) ch->setParent(nullptr, true);
    return;
  }
}

chMove* ball::rider() const {
  const SceneObject& me = object();
  for (std::size_t i = 0; i < me.children().size(); ++i)
    if (SceneObject* c = me.child(i))
      if (auto* m = c->getComponent<chMove>()) return m;
  return nullptr;
}

void ball::Burst() {
  OutJombies(1);
  setDownRider();
  burstAt(object().position());
  if (SceneObject* root = object().parent())
    if (auto* m = root->getComponent<SnowBallMove>()) m->DelSelf();
}

float ball::radius() const {
  const auto* c = object().getComponent<CircleCollider>();
  if (!c) return 0;
  const Vec3 s = object().lossyScale();
  return c->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

void ball::setDownRider() {
  if (chMove* m = rider()) m->object().setParent(nullptr, true);
}

}  // namespace fl::game
