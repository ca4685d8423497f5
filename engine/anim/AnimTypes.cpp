/*
 * Registers the Animator component under the type name "Animator".
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"

namespace fl {

void registerAnimTypes() {
  registerType<Animator>("Animator");
}

}  // namespace fl
