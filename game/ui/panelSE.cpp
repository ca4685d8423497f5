/*
 * All the hooks go through forward(), which looks up SEmanager::instance at the moment of the call
 * and keeps no pointer, so a manager that is replaced later is picked up without any rewiring.
 */
#include "game/ui/panelSE.h"

#include "engine/core/TypeBuilder.h"
#include "game/ui/SEmanager.h"

namespace fl::game {

void panelSE::reflect(fl::TypeBuilder<panelSE>& t) {
  // Content refers to these strings, so a method can be renamed here only if its string stays the
  // same.
  t.op("ButtonDownSE", &panelSE::ButtonDownSE)
      .op("ZombieOnSE", &panelSE::ZombieOnSE)
      .op("ButtonOptionDownSE", &panelSE::ButtonOptionDownSE)
      .op("SleighSE", &panelSE::SleighSE)
      .op("ItemSE01", &panelSE::ItemSE01)
      .op("ItemSE02", &panelSE::ItemSE02)
      .op("ItemSE03", &panelSE::ItemSE03)
      .op("ItemSE04", &panelSE::ItemSE04)
      .op("ItemSE05", &panelSE::ItemSE05)
      .op("ZombieSE", &panelSE::ZombieSE);
}

namespace {
// F is a pointer to an SEmanager member function that takes no arguments.
template <class F>
void forward(F f) {
  if (SEmanager* se = SEmanager::instance) (se->*f)();
}
}  // namespace

void panelSE::ButtonDownSE() {
  forward(&SEmanager::PlayBottonDownSE);
}
void panelSE::ZombieOnSE() {
  forward(&SEmanager::PlayJombieOnSE);
}
void panelSE::ButtonOptionDownSE() {
  forward(&SEmanager::PlayButtonOptionDownSE);
}
void panelSE::SleighSE() {
  forward(&SEmanager::PlaySleighSE);
}
void panelSE::ItemSE01() {
  forward(&SEmanager::PlayItem01SE);
}
void panelSE::ItemSE02() {
  forward(&SEmanager::PlayItem02SE);
}
void panelSE::ItemSE03() {
  forward(&SEmanager::PlayItem03SE);
}
void panelSE::ItemSE04() {
  forward(&SEmanager::PlayItem04SE);
}
void panelSE::ItemSE05() {
  forward(&SEmanager::PlayItem05SE);
}
// Plays the explosion sound; SEmanager's PlayZombieSE is a different one, played by
// ZombieRunner::boost().
void panelSE::ZombieSE() {
  forward(&SEmanager::PlayJombieExplosionSE);
}

}  // namespace fl::game
