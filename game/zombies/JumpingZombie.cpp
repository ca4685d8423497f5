#include "game/zombies/JumpingZombie.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

void JumpingZombie::reflect(fl::TypeBuilder<JumpingZombie>& t) {
  reflectRunner(t);
  t.field("jumpSpeed", &JumpingZombie::jumpSpeed);
}

// Unlike the first kind, the heading is not read from the rotation: content
// that rotates this zombie must set `headingLeft` to match.
void JumpingZombie::onEnable() {
  beginRun();
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(true);
  ++activations;
}

void JumpingZombie::SpeedUp() {
  boost(speed + jumpSpeed);
}

void JumpingZombie::endHold() {
  letGo("jombie002ani003");
}

void JumpingZombie::DestroySelf() {
  destroySelf("jombie002ani002");
}

void JumpingZombie::AllStop() {
  freeze();
}

}  // namespace fl::game
