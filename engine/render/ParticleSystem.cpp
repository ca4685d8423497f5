#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace fl {

namespace {
std::uint64_t mix(std::uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Only children active in the hierarchy: an inactive one never updates, so
// telling it to emit would leave the whole effect "alive" for good. It plays
// on its own when it is switched on, if it plays on awake.
template <class F>
void forEachChildEffect(const SceneObject& o, F&& f) {
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    SceneObject* c = o.child(i);
    if (!c || !c->activeInHierarchy()) continue;
    for (const auto& comp : c->components())
      if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get())) f(*ps);
    forEachChildEffect(*c, f);
  }
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

float ParticleSystem::random01() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1 << 24);
}

// Each effect has its own generator, drawn from the run's seed and the
// object it sits on, never from the game's sequence: effects don't disturb
// the game, and the same seed sprays the same way however many runs or
// effects came before in the process.
void ParticleSystem::awake() {
  particles_.resize(std::max(0, maxParticles));
  const ObjectId id = object().id();
  rng_ = mix(world().random().seed() ^ mix((std::uint64_t(id.index) << 32) | id.generation));
  if (rng_ == 0) rng_ = 1;  // xorshift's one fixed point
}

void ParticleSystem::onEnable() {
  if (playOnAwake) playSelf();
}

void ParticleSystem::onDisable() {
  count_ = 0;
  emitting_ = false;
  burstPending_ = false;
}

void ParticleSystem::playSelf() {
  emitting_ = true;
  burstPending_ = true;
  elapsed_ = 0;
  rateCarry_ = 0;
}

void ParticleSystem::play() {
  if (!object().activeInHierarchy()) return;
  playSelf();
  forEachChildEffect(object(), [](ParticleSystem& c) { c.playSelf(); });
}

void ParticleSystem::stop() {
  emitting_ = false;
  burstPending_ = false;
  forEachChildEffect(object(), [](ParticleSystem& c) {
    c.emitting_ = false;
    c.burstPending_ = false;
  });
}

bool ParticleSystem::isAlive() const {
  if (!object().activeInHierarchy()) return false;
  if (count_ > 0 || emitting_) return true;
  bool alive = false;
  forEachChildEffect(
      object(), [&](const ParticleSystem& c) { alive = alive || c.count_ > 0 || c.emitting_; });
  return alive;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  return lerp(startSize, endSize, clamp01(p.age / p.lifetime));
}
float ParticleSystem::alphaOf(const Particle& p) const {
  return p.color.a * lerp(1.0f, endAlpha, clamp01(p.age / p.lifetime));
}

void ParticleSystem::emit(int n) {
  const Mat3 rot = object().worldRotation();
  const Vec3 axis = rot * Vec3{0, 0, 1};
  const Vec3 u = rot * Vec3{1, 0, 0};
  const Vec3 v = rot * Vec3{0, 1, 0};
  const Vec2 origin = object().position().xy();
  const float maxTheta = std::clamp(spread, 0.0f, 180.0f) * kDegToRad;
  const float life = lifetime > 1e-3f ? lifetime : 1e-3f;
  for (int i = 0; i < n && count_ < int(particles_.size()); ++i) {
    // Uniform over the cap of the cone, so a wide spread isn't dense at its rim.
    const float cosT = 1 - random01() * (1 - std::cos(maxTheta));
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = random01() * 2 * kPi;
    const Vec3 d = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
    Particle& p = particles_[count_++];
    p.position = origin;
    p.velocity = Vec2{d.x, d.y} * speed;
    p.age = 0;
    p.lifetime = life;
    p.color = startColor;
  }
}

void ParticleSystem::update() {
  const float dt = world().time().deltaTime;
  for (int i = 0; i < count_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[--count_];  // order doesn't matter to drawing
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  if (burstPending_) {
    burstPending_ = false;
    emit(burstCount);
  }
  const float cycle = duration > 1e-3f ? duration : 1e-3f;
  const float active = std::min(dt, std::max(0.0f, cycle - elapsed_));
  rateCarry_ += rate * active;
  const int n = int(rateCarry_);
  rateCarry_ -= float(n);
  emit(n);
  elapsed_ += dt;
  if (elapsed_ >= cycle) {
    if (looping) {
      elapsed_ = std::fmod(elapsed_, cycle);
      burstPending_ = burstCount > 0;
    } else {
      emitting_ = false;
    }
  }
}

}  // namespace fl
