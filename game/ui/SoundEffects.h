#pragma once
// The game's one sound player: every effect is played as a one-shot on the
// AudioSource of the player's own object, mixed with whatever already
// sounds there. Gameplay reaches it as the world's service<SoundEffects>().
//
// Contract:
//  - awake(): becomes the world's service unless a live player already is;
//    a second player in the same scene is never used. The service is cleared
//    when the registered player dies, so the next scene's player takes over.
//  - start(): takes the AudioSource of its own object; the Play operations
//    do nothing before that, nor for a clip left empty.
//  - StopZombieGrab stops the whole source, so it cuts every effect still
//    sounding, not only the grab sound it exists for.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
class AudioSource;
}  // namespace fl

namespace fl::game {

class SoundEffects : public fl::Behaviour {
 public:
  static void reflect(fl::TypeBuilder<SoundEffects>& t);

  fl::SoundRef optionPress;
  fl::SoundRef buttonPress;
  fl::SoundRef buttonPush;
  fl::SoundRef skiTurn;
  fl::SoundRef zombieGrab;
  fl::SoundRef snowballDrop;
  fl::SoundRef zombieBurst;
  fl::SoundRef heart;
  fl::SoundRef shockwave;
  fl::SoundRef snowball;
  fl::SoundRef skierGrow;
  fl::SoundRef skierShrink;
  fl::SoundRef zombie01;
  fl::SoundRef zombie02;
  fl::SoundRef zombie03;
  fl::SoundRef zombie04;
  fl::SoundRef zombie05;
  fl::SoundRef giftPickup;
  fl::SoundRef sleigh;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void PlayButtonOptionDownSE();
  void PlayButtonDownSE();
  void PlayButtonSE();
  /// Bound by panels that want a hook but no sound: plays nothing.
  void PlayPanelSE();
  void PlaySkiTurnSE();
  void PlayZombieGrab();
  void PlaySnowballDownSE();
  void PlayItem01SE();
  void PlayItem02SE();
  void PlayItem03SE();
  void PlayItem04SE();
  void PlayItem05SE();
  void PlayZombieBurst();
  void PlaySleighSE();
  void PlayGiftBoxSE();
  /// One of zombie01 ... zombie05, drawn uniformly.
  void PlayZombieSE();
  /// Stops everything playing on the shared source.
  void StopZombieGrab();

 private:
  void play(const fl::SoundRef& clip);

  fl::AudioSource* mySE = nullptr;
};

}  // namespace fl::game
