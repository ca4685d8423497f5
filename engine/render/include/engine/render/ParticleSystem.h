#pragma once
// A CPU-simulated particle effect. Particles leave along the object's own Z
// axis as its 3D rotation turns it, projected onto the screen plane: an
// effect rotated (-100, -90, 90) sprays almost straight up, slightly to the
// right; one with no rotation points at the camera and shows only its
// spread. Particles live in world space (moving the effect leaves them
// behind), fall by `gravity`, and scale and fade over their life.
//
// play() restarts emission: a burst of burstCount, then `rate` per second for
// `duration` seconds (repeating when looping). stop() ends emission and lets
// live particles finish. Both reach the effects on child objects too, and
// isAlive() is true while this effect or a child has particles or emits, so
// a pooled effect can switch itself off once it is spent. Effects on objects
// switched off take no part: play() does nothing to them (they play, if
// playOnAwake, when switched on), and they are never alive.
//
// The budget maxParticles is allocated once, on awake; a full budget drops
// new particles rather than growing. startColor may change at any time; it
// applies to particles emitted afterwards.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

class ParticleSystem final : public Component {
 public:
  static void reflect(TypeBuilder<ParticleSystem>& t);

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    Color color;
  };

  bool playOnAwake = true;  ///< play() on every activation
  bool looping = false;
  float duration = 1;  ///< seconds of rate emission per cycle
  float rate = 0;      ///< particles per second while emitting
  int burstCount = 0;  ///< emitted at once at the start of each cycle
  float lifetime = 1;
  float speed = 2;    ///< world units per second
  float spread = 15;  ///< half-angle of the emission cone, degrees
  float gravity = 0;  ///< world units per second squared, pulling towards -y
  Color startColor{1, 1, 1, 1};
  float startSize = 0.2f;  ///< world units, across
  float endSize = 0.2f;
  float endAlpha = 0;  ///< alpha multiplier at the end of a particle's life
  int maxParticles = 64;
  /// The largest budget content may ask for.
  static constexpr int kMaxBudget = 10000;
  SpriteRef sprite;  ///< empty: a soft round dot
  int sortingLayer = 0;

  ParticleSystem();

  void play();
  void stop();
  /// Removes every particle now (this effect only).
  void clear() { count_ = 0; }
  bool isEmitting() const { return emitting_; }
  /// This effect or one on a child object has particles or is emitting.
  bool isAlive() const;

  int particleCount() const { return count_; }
  const Particle& particle(int i) const { return particles_[i]; }
  /// Size and alpha multiplier of a particle at its age.
  float sizeOf(const Particle& p) const;
  float alphaOf(const Particle& p) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void playSelf();
  void emit(int n);
  float random01();

  std::vector<Particle> particles_;
  int count_ = 0;
  bool emitting_ = false;
  bool burstPending_ = false;
  float elapsed_ = 0;
  float rateCarry_ = 0;
  std::uint64_t rng_ = 1;
};

}  // namespace fl
