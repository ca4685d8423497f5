#pragma once
// The SDL2_mixer sound back end. At start-up it opens the sound device; at
// the first play or stop it turns every sound of its bank into a mixer chunk
// in the device's own format, so a play after that is only a channel pick.
//
// One-shots go to free mixer channels (32, grown up to 128 when a burst of
// sounds needs more; beyond that a one-shot is dropped rather than cutting
// another). Each channel remembers the source that last played on it, so
// stopSource() halts exactly that source's sounds.
//
//   std::string why;
//   if (auto audio = fl::makeSdlAudioBackend(contentDir, &why))
//     engine.audio().setBackend(std::move(audio));
//   else
//     ... carry on silently; `why` says what the device answered
//
// The back end must be destroyed (engine.audio().setBackend(nullptr), or the
// engine's own destruction) before SDL_Quit.
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"

namespace fl {

/// The game's sounds: their recipes read from content/sounds/ at once (one
/// that doesn't parse throws ContentError, as content loading does), their
/// samples made later, on a thread of its own from start(), or at the latest
/// by the first clips() call, which waits for that thread or makes them there
/// and then. Making them is pure computation and as long as a good part of
/// the start, so a window starts it once its first frame is up.
class SoundBank {
 public:
  using Clips = std::vector<std::pair<std::string, std::vector<float>>>;
  explicit SoundBank(const std::string& contentDir);
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;
  /// Starts making the samples; later calls do nothing.
  void start();
  /// Every recipe's samples at the mixer's rate, by name.
  const Clips& clips();

 private:
  std::map<std::string, SoundRecipe> recipes_;
  std::future<Clips> making_;
  std::optional<Clips> made_;
};

/// Opens the device now; the bank's sounds are handed to it at the first
/// play or stop. Null, with `error` set, when there is no sound device.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(std::shared_ptr<SoundBank> sounds,
                                                  std::string* error = nullptr);
/// The same with a bank of contentDir's sounds, read (and a broken one
/// thrown) before the device is asked for.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(const std::string& contentDir,
                                                  std::string* error = nullptr);

}  // namespace fl
