/*
 * Offers sound hooks to scene content under names of their own and passes each one to a
 * SoundEffects method. The component holds no state: forward() looks the service up on every call,
 * so it uses whichever SoundEffects is registered at the moment of the event.
 */
#include "game/ui/PanelSounds.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

void PanelSounds::reflect(fl::TypeBuilder<PanelSounds>& t) {
  // A hook needs its entry here as well as its method, since content reaches it by the string.
  t.op("ButtonDownSE", &PanelSounds::ButtonDownSE)
      .op("ZombieOnSE", &PanelSounds::ZombieOnSE)
      .op("ButtonOptionDownSE", &PanelSounds::ButtonOptionDownSE)
      .op("SleighSE", &PanelSounds::SleighSE)
      .op("ItemSE01", &PanelSounds::ItemSE01)
      .op("ItemSE02", &PanelSounds::ItemSE02)
      .op("ItemSE03", &PanelSounds::ItemSE03)
      .op("ItemSE04", &PanelSounds::ItemSE04)
      .op("ItemSE05", &PanelSounds::ItemSE05)
      .op("ZombieSE", &PanelSounds::ZombieSE);
}

namespace {
// Takes a pointer to a SoundEffects method without arguments and calls it on the service, which
// keeps the null check in one place.
template <class F>
void forward(const World& world, F f) {
  if (SoundEffects* se = world.service<SoundEffects>()) (se->*f)();
}
}  // namespace

void PanelSounds::ButtonDownSE() {
  forward(world(), &SoundEffects::PlayButtonDownSE);
}
// Plays the grab sound; ZombieSE() is the hook for the burst.
void PanelSounds::ZombieOnSE() {
  forward(world(), &SoundEffects::PlayZombieGrab);
}
void PanelSounds::ButtonOptionDownSE() {
  forward(world(), &SoundEffects::PlayButtonOptionDownSE);
}
void PanelSounds::SleighSE() {
  forward(world(), &SoundEffects::PlaySleighSE);
}
void PanelSounds::ItemSE01() {
  forward(world(), &SoundEffects::PlayItem01SE);
}
void PanelSounds::ItemSE02() {
  forward(world(), &SoundEffects::PlayItem02SE);
}
void PanelSounds::ItemSE03() {
  forward(world(), &SoundEffects::PlayItem03SE);
}
void PanelSounds::ItemSE04() {
  forward(world(), &SoundEffects::PlayItem04SE);
}
void PanelSounds::ItemSE05() {
  forward(world(), &SoundEffects::PlayItem05SE);
}
void PanelSounds::ZombieSE() {
  forward(world(), &SoundEffects::PlayZombieBurst);
}

}  // namespace fl::game
