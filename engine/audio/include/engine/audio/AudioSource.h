#pragma once
// A sound source on a scene object: plays clips (synth recipes of
// content/sounds/) as one-shots through the engine's audio back end.
//
// Every one-shot is mixed over whatever the source already plays, and stop()
// silences all of them at once; one source never cuts another's sounds. Each
// play and stop is written to the trace as a "sound" event, with or without a
// sound device, so headless runs can check what a player would have heard.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace fl {

template <class T>
class TypeBuilder;

class AudioSource final : public Component {
 public:
  static void reflect(TypeBuilder<AudioSource>& t);

  /// Level of everything this source plays, 0..1 (content: "volume").
  float volume = 1;
  /// The source's own clip (content: "clip"), what play() plays: lets an
  /// animation event or a button sound a clip with no behaviour in between.
  SoundRef clip;
  /// Part of the sound bed (content: "bed"): plays at the player's music
  /// level rather than the effects' level, and never counts as an effect.
  bool bed = false;

  /// Plays `clip` once at volume × volumeScale (clamped to 0..1) × the
  /// player's effects level (AudioSystem::level; the music level for a bed
  /// source). An empty
  /// clip plays nothing and leaves no trace.
  void playOneShot(const SoundRef& clip, float volumeScale = 1);
  /// Plays the source's own clip once (scene operation "PlaySound"; "StopSound"
  /// stops: plain "Play" and "Stop" belong to animators and effects).
  void play() { playOneShot(clip); }
  /// Stops every sound this source is playing.
  void stop();
  /// Re-levels what the source is playing now to volume × volumeScale, as
  /// playOneShot levels a new play; not traced, since it changes no sound.
  void setPlayingScale(float volumeScale);

  /// A destroyed source takes its sounds with it; the back end never holds
  /// on to a source that no longer exists.
  void onDestroy() override;
};

}  // namespace fl
