#pragma once
// Sound hooks for the scene's panels, buttons and animation events: each one
// forwards to the registered SoundEffects (and does nothing when none is alive).
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}  // namespace fl

namespace fl::game {

class PanelSounds : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<PanelSounds>& t);

  void ButtonDownSE();
  void ZombieOnSE();
  void ButtonOptionDownSE();
  void SleighSE();
  void ItemSE01();
  void ItemSE02();
  void ItemSE03();
  void ItemSE04();
  void ItemSE05();
  void ZombieSE();
};

}  // namespace fl::game
