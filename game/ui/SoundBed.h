#pragma once
// The sound under the effects: a light music loop and the wind, each a clip
// played again every `period` seconds on the object's own AudioSource (a bed
// source, at the player's music level). A clip a little longer than its
// period, with a slow attack and release, crossfades into its next play, so
// the bed never stops and never clicks.
//
// Each frame it listens for effects (AudioSystem::effectPlays) and ducks:
// within `duckAttack` seconds the bed falls to `duck` of its level, holds
// while effects keep coming and `duckHold` after the last, then comes back
// over `duckRelease`. It keeps time unscaled, so the bed plays on under the
// pause panel. The sound switch turned off stops it at once; turned back on,
// it starts again from the top.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
class AudioSource;
}  // namespace fl

namespace fl::game {

class SoundBed : public Behaviour {
 public:
  static void reflect(TypeBuilder<SoundBed>& t);

  SoundRef music;
  float musicPeriod = 8;
  SoundRef wind;
  float windPeriod = 8;
  float duck = 0.5f;
  float duckAttack = 0.05f;
  float duckHold = 0.3f;
  float duckRelease = 0.8f;

  void start() override;
  void update() override;
  void onDisable() override;

  /// The bed's level now, 1 unducked.
  float gain() const { return gain_; }

 private:
  void begin();

  AudioSource* source_ = nullptr;
  bool playing_ = false;
  float musicLeft_ = 0, windLeft_ = 0;
  unsigned effects_ = 0;
  float holdLeft_ = 0;
  float gain_ = 1;
};

}  // namespace fl::game
