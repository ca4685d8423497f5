/*
 * Plays synthesized sound clips through the page's Web Audio objects. A clip's recipe is rendered
 * to mono samples at the AudioContext's own rate and copied into a buffer the page keeps by name,
 * and later plays use that buffer. playOneShot() renders a clip when it is first wanted and warm()
 * renders ahead of need, both through ensure(), which remembers the outcome. Until the page has an
 * AudioContext the rate reads 0, and playing, stopping and warming do nothing.
 */
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace fl {

namespace {

// 0 until the page's first touch has made the AudioContext.
// clang-format off
EM_JS(int, web_audio_rate, (),
      { return Module.audio && Module.audio.context ? Module.audio.context.sampleRate : 0; });
// clang-format on

// clang-format off
EM_JS(void, web_audio_clip, (const char* name, const float* samples, int count, int rate), {
  const context = Module.audio.context;
  const buffer = context.createBuffer(1, Math.max(1, count), rate);
  buffer.copyToChannel(new Float32Array(HEAPF32.buffer, samples, count), 0);
  Module.audio.clips[UTF8ToString(name)] = buffer;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_play, (double source, const char* name, double volume), {
  const audio = Module.audio;
  const buffer = audio.clips[UTF8ToString(name)];
  if (!buffer) return;
  const player = audio.context.createBufferSource();
  player.buffer = buffer;
  const gain = audio.context.createGain();
  gain.gain.value = volume;
  player.connect(gain).connect(audio.context.destination);
  const playing = audio.playing.get(source) || new Set();
  audio.playing.set(source, playing);
  playing.add(player);
  player.onended = () => playing.delete(player);
  player.start();
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_stop, (double source), {
  const playing = Module.audio && Module.audio.playing.get(source);
  if (!playing) return;
  for (const player of playing) player.stop();
  playing.clear();
});
// clang-format on

double sourceKey(const void* source) {
  // The address serves only as a map key on the page; a double holds integers up to 2^53 exactly,
  // so play and stop form the same key.
  return double(reinterpret_cast<std::uintptr_t>(source));
}

}  // namespace

WebAudio::WebAudio(const std::string& contentDir) : recipes_(loadSoundRecipes(contentDir)) {}

bool WebAudio::ensure(const std::string& clip, int rate) {
  // The stored value is the outcome, so a clip without a recipe stays false and is not looked up
  // again.
  if (auto it = made_.find(clip); it != made_.end()) return it->second;
  auto recipe = recipes_.find(clip);
  if (recipe == recipes_.end()) return made_[clip] = false;
  const std::vector<float> samples = renderRecipe(recipe->second, rate);
  web_audio_clip(clip.c_str(), samples.data(), int(samples.size()), rate);
  return made_[clip] = true;
}

void WebAudio::playOneShot(const void* source, const std::string& clip, float volume) {
  const int rate = web_audio_rate();
  if (rate <= 0 || !ensure(clip, rate)) return;
  web_audio_play(sourceKey(source), clip.c_str(), volume);
}

void WebAudio::stopSource(const void* source) {
  if (web_audio_rate() > 0) web_audio_stop(sourceKey(source));
}

bool WebAudio::warm() {
  const int rate = web_audio_rate();
  if (rate <= 0) return false;
  // At most one clip is rendered per call, to spread the cost: three unmade recipes give true
  // three times, then false.
  for (const auto& [name, recipe] : recipes_)
    if (!made_.count(name)) return ensure(name, rate), true;
  return false;
}

}  // namespace fl
