#include "game/zombies/zombie02Move.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"

namespace fl::game {

void zombie02Move::reflect(fl::TypeBuilder<zombie02Move>& t) {
  reflectRunner(t);
  t.field("jumpSpeed", &zombie02Move::jumpSpeed);
}

// Unlike the first kind, the heading is not read from the rotation: content
// that rotates this zombie must set `monvec` to match.
void zombie02Move::onEnable() {
  beginRun();
  if (auto* a = object().getComponent<Animator>()) a->setEnabled(true);
  ++zon;
}

void zombie02Move::SpeedUp() {
  boost(sp + jumpSpeed);
}

void zombie02Move::StopEat() {
  letGo("jombie002ani003");
}

void zombie02Move::DestroySelf() {
  destroySelf("jombie002ani002");
}

void zombie02Move::AllStop() {
  freeze();
}

}  // namespace fl::game
