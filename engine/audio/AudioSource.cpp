/*
 * Turns play and stop requests into a trace entry followed by a call to the audio backend, with
 * the component's own address telling the backend whose sound it is. The audio service and its
 * backend may each be absent, which skips only the backend call.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace fl {

namespace {
AudioBackend* backendOf(const World& w) {
  const AudioSystem* a = w.service<AudioSystem>();
  return a ? a->backend() : nullptr;
}
}  // namespace

void AudioSource::playOneShot(const SoundRef& clip, float volumeScale) {
  if (clip.empty()) return;
  World& w = world();
  const AudioSystem* audio = w.service<AudioSystem>();
  const bool muted = audio && audio->muted();
  w.trace().emit("sound", [&](nlohmann::json& j) {
    j["op"] = "play";
    j["clip"] = clip.name;
    if (muted) j["muted"] = true;
  });
  if (muted) return;
  // A volume of 0.8 at scale 1.5 gives 1.2, clamped to 1.
  if (AudioBackend* b = audio ? audio->backend() : nullptr)
    b->playOneShot(this, clip.name, std::clamp(volume * volumeScale, 0.0f, 1.0f));
}

void AudioSource::stop() {
  World& w = world();
  w.trace().emit("sound", [](nlohmann::json& j) {
    j["op"] = "stop";
    j["clip"] = nullptr;
  });
  if (AudioBackend* b = backendOf(w)) b->stopSource(this);
}

void AudioSource::onDestroy() {
  if (AudioBackend* b = backendOf(world())) b->stopSource(this);
}

}  // namespace fl
