/*
 * Binds AudioSource's fields and operations to the names content uses; PlaySound maps to the
 * argument-free play(), so it sounds the source's own clip.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"

namespace fl {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("volume", &AudioSource::volume)
      .field("clip", &AudioSource::clip)
      .field("bed", &AudioSource::bed)
      .op("PlaySound", &AudioSource::play)
      .op("StopSound", &AudioSource::stop);
}

void registerAudioTypes() {
  registerType<AudioSource>("AudioSource");
}

}  // namespace fl
