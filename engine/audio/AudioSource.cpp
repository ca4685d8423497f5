#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace fl {

void AudioSource::playOneShot(const SoundRef& clip, float volumeScale) {
  if (clip.empty()) return;
  Engine& e = engine();
  const bool muted = e.audio().muted();
  e.trace().emit("sound", [&](nlohmann::json& j) {
    j["op"] = "play";
    j["clip"] = clip.name;
    if (muted) j["muted"] = true;
  });
  if (muted) return;
  if (AudioBackend* b = e.audio().backend())
    b->playOneShot(this, clip.name, std::clamp(volume * volumeScale, 0.0f, 1.0f));
}

void AudioSource::stop() {
  Engine& e = engine();
  e.trace().emit("sound", [](nlohmann::json& j) {
    j["op"] = "stop";
    j["clip"] = nullptr;
  });
  if (AudioBackend* b = e.audio().backend()) b->stopSource(this);
}

void AudioSource::onDestroy() {
  if (AudioBackend* b = engine().audio().backend()) b->stopSource(this);
}

}  // namespace fl
