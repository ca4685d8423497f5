/*
 * Turns play, stop and re-level requests into trace events and back end calls, looking the back
 * end up through the world's AudioSystem each time. The source passes itself along with each call,
 * so stopping or re-levelling needs no sound handles kept here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace fl {

namespace {
AudioBackend* backendOf(const World& w) {
  const AudioSystem* a = w.service<AudioSystem>();
  return a ? a->backend() : nullptr;
}

float levelOf(const AudioSystem* audio, bool bed) {
  if (!audio) return 1.0f;
  return bed ? audio->musicLevel() : audio->level();
}
}  // namespace

void AudioSource::playOneShot(const SoundRef& clip, float volumeScale) {
  if (clip.empty()) return;
  World& w = world();
  AudioSystem* audio = w.service<AudioSystem>();
  const bool muted = audio && audio->muted();
  const float level = levelOf(audio, bed);
  // Counted before the mute check, so muted effects count too.
  if (audio && !bed) audio->noteEffectPlay();
  w.trace().emit("sound", [&](nlohmann::json& j) {
    j["op"] = "play";
    j["clip"] = clip.name;
    if (muted) j["muted"] = true;
    // Thousandths, so a level of 0.8 reads as 0.8 rather than a float's tail.
    if (level < 1) j["level"] = std::round(double(level) * 1000) / 1000;
  });
  if (muted) return;
  // The clamp covers only volume × volumeScale and the player's level scales the result: volume
  // 0.8, scale 2 and level 0.5 give 0.5, not 0.8.
  if (AudioBackend* b = audio ? audio->backend() : nullptr)
    b->playOneShot(this, clip.name, std::clamp(volume * volumeScale, 0.0f, 1.0f) * level);
}

void AudioSource::stop() {
  World& w = world();
  w.trace().emit("sound", [](nlohmann::json& j) {
    j["op"] = "stop";
    j["clip"] = nullptr;
  });
  if (AudioBackend* b = backendOf(w)) b->stopSource(this);
}

void AudioSource::setPlayingScale(float volumeScale) {
  const AudioSystem* audio = world().service<AudioSystem>();
  if (AudioBackend* b = audio ? audio->backend() : nullptr)
    b->setSourceVolume(this, std::clamp(volume * volumeScale, 0.0f, 1.0f) * levelOf(audio, bed));
}

void AudioSource::onDestroy() {
  // Unlike stop(), this writes no trace event.
  if (AudioBackend* b = backendOf(world())) b->stopSource(this);
}

}  // namespace fl
