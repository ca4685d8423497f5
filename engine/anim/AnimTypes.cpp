#include "engine/anim/Animator.h"
#include "engine/content/EngineTypes.h"

namespace fl {

void registerAnimTypes() {
  registerType<Animator>("Animator");
}

}  // namespace fl
