#pragma once
// Returns a pooled effect to the pool when it is spent: once the particle
// effect on the same object, with those on its children, has no particle
// left and emits no more, the object switches itself off. The object must
// carry a ParticleSystem; without one it switches off on its first update.
#include "engine/core/Behaviour.h"

namespace fl {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class EffectRecycler : public Behaviour {
 public:
  static void reflect(TypeBuilder<EffectRecycler>& t);

  void start() override;
  void update() override;

 private:
  ParticleSystem* ps = nullptr;
};

}  // namespace fl::game
