/*
 * Keeps two clips repeating on the object's AudioSource and lowers them while effects sound. Each
 * update() deals with muting first, then moves the gain, then starts the clips that are due, so a
 * new play begins at the level the source has just been given.
 */
#include "game/ui/SoundBed.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"

namespace fl::game {

void SoundBed::reflect(TypeBuilder<SoundBed>& t) {
  t.field("music", &SoundBed::music)
      .field("musicPeriod", &SoundBed::musicPeriod)
      .field("wind", &SoundBed::wind)
      .field("windPeriod", &SoundBed::windPeriod)
      .field("duck", &SoundBed::duck)
      .field("duckAttack", &SoundBed::duckAttack)
      .field("duckHold", &SoundBed::duckHold)
      .field("duckRelease", &SoundBed::duckRelease);
}

void SoundBed::start() {
  source_ = object().getComponent<AudioSource>();
  // Effects played before this point are counted already, so they do not duck the first frame.
  effects_ = engine().audio().effectPlays();
}

void SoundBed::begin() {
  playing_ = true;
  musicLeft_ = 0;
  windLeft_ = 0;
}

void SoundBed::update() {
  if (!source_) return;
  AudioSystem& audio = engine().audio();
  if (audio.muted()) {
    if (playing_) source_->stop();
    playing_ = false;
    return;
  }
  if (!playing_) begin();
  const float dt = engine().time().unscaledDeltaTime;

  const unsigned effects = audio.effectPlays();
  if (effects != effects_) holdLeft_ = duckHold;
  effects_ = effects;
  const bool ducked = holdLeft_ > 0;
  holdLeft_ = std::max(0.0f, holdLeft_ - dt);
  const float span = 1 - duck, before = gain_;
  // The step is scaled so the whole fall takes duckAttack: with duck 0.5, attack 0.05 and a frame
  // of 0.01, the gain drops 0.1 a frame and reaches 0.5 in five.
  if (ducked)
    gain_ = duckAttack > 0 ? std::max(duck, gain_ - span * dt / duckAttack) : duck;
  else
    gain_ = duckRelease > 0 ? std::min(1.0f, gain_ + span * dt / duckRelease) : 1.0f;
  if (gain_ != before) source_->setPlayingScale(gain_);

  // A period of 0 would play the clip every frame: such a clip is left out.
  const auto loop = [&](const SoundRef& clip, float period, float& left) {
    if (clip.empty() || period <= 0) return;
    left -= dt;
    if (left > 0) return;
    source_->playOneShot(clip, gain_);
    left += period;
    // Adding the period carries a late start over, so -0.25 with period 8 gives 7.75. After a
    // frame longer than a period, the count restarts instead of playing on successive frames to
    // catch up.
    if (left <= 0) left = period;
  };
  loop(music, musicPeriod, musicLeft_);
  loop(wind, windPeriod, windLeft_);
}

void SoundBed::onDisable() {
  if (playing_ && source_) source_->stop();
  playing_ = false;
}

}  // namespace fl::game
