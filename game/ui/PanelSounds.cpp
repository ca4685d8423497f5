#include "game/ui/PanelSounds.h"

#include "engine/core/TypeBuilder.h"
#include "game/ui/SoundEffects.h"

namespace fl::game {

void PanelSounds::reflect(fl::TypeBuilder<PanelSounds>& t) {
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
template <class F>
void forward(F f) {
  if (SoundEffects* se = SoundEffects::instance) (se->*f)();
}
}  // namespace

void PanelSounds::ButtonDownSE() {
  forward(&SoundEffects::PlayBottonDownSE);
}
void PanelSounds::ZombieOnSE() {
  forward(&SoundEffects::PlayZombieGrab);
}
void PanelSounds::ButtonOptionDownSE() {
  forward(&SoundEffects::PlayButtonOptionDownSE);
}
void PanelSounds::SleighSE() {
  forward(&SoundEffects::PlaySleighSE);
}
void PanelSounds::ItemSE01() {
  forward(&SoundEffects::PlayItem01SE);
}
void PanelSounds::ItemSE02() {
  forward(&SoundEffects::PlayItem02SE);
}
void PanelSounds::ItemSE03() {
  forward(&SoundEffects::PlayItem03SE);
}
void PanelSounds::ItemSE04() {
  forward(&SoundEffects::PlayItem04SE);
}
void PanelSounds::ItemSE05() {
  forward(&SoundEffects::PlayItem05SE);
}
void PanelSounds::ZombieSE() {
  forward(&SoundEffects::PlayZombieBurst);
}

}  // namespace fl::game
