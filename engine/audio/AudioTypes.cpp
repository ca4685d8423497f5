#include "engine/audio/AudioSource.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/TypeBuilder.h"

namespace fl {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("volume", &AudioSource::volume)
      .field("clip", &AudioSource::clip)
      .op("PlaySound", &AudioSource::play)
      .op("StopSound", &AudioSource::stop);
}

void registerAudioTypes() {
  registerType<AudioSource>("AudioSource");
}

}  // namespace fl
