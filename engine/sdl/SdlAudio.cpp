/*
 * Plays short named sounds through SDL_mixer, after rendering them from recipes on a background
 * thread. SoundBank::start() sets the rendering going and clips() waits for its result. SdlAudio
 * opens the device first; the first play or stop then takes the samples from the bank, converts
 * them to the device's format and drops its hold on the bank. Each play that gets a channel tags
 * it with its source, and later volume changes and stops find their channels by that tag.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/Synth.h"

namespace fl {

namespace {

// Recipes are rendered at this rate and addClip() names it as the source rate, so both must use
// the same constant or sounds change pitch.
constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

class SdlAudio final : public AudioBackend {
 public:
  explicit SdlAudio(std::shared_ptr<SoundBank> sounds) : sounds_(std::move(sounds)) {}
  // Channels are halted before their chunks are freed, and the pcm buffers go last, with the
  // members. If open() failed it has already undone its own work, so nothing is left to do here.
  ~SdlAudio() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = std::string("no sound: ") + SDL_GetError();
      return false;
    }
    // A small buffer keeps the turn swish on the tap that caused it.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 512) != 0) {
      why = std::string("no sound device: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    open_ = true;
    Mix_QuerySpec(&freq_, &format_, &channels_);
    setChannelCount(kChannels);
    return true;
  }

  bool addClip(const std::string& name, const std::vector<float>& samples, std::string& why) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, kRate, format_, static_cast<Uint8>(channels_),
                          freq_) < 0) {
      why = std::string("can't convert sound '") + name + "': " + SDL_GetError();
      return false;
    }
    Clip clip;
    const int bytes = static_cast<int>(samples.size() * sizeof(float));
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input. 1000 mono floats are 4000 bytes in and, as 16-bit stereo at the same rate,
    // 1000 * 2 * 2 = 4000 bytes out.
    clip.pcm.resize(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
    std::memcpy(clip.pcm.data(), samples.data(), static_cast<std::size_t>(bytes));
    int length = bytes;
    if (cvt.needed) {
      cvt.buf = clip.pcm.data();
      cvt.len = bytes;
      if (SDL_ConvertAudio(&cvt) != 0) {
        why = std::string("can't convert sound '") + name + "': " + SDL_GetError();
        return false;
      }
      length = cvt.len_cvt;
    }
    // Cut to the final length before the chunk is made: the chunk borrows this memory instead of
    // copying it, so pcm must not be resized afterwards.
    clip.pcm.resize(static_cast<std::size_t>(length));
    clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
    if (!clip.chunk) {
      why = std::string("can't load sound '") + name + "': " + Mix_GetError();
      return false;
    }
    // The vector's buffer doesn't move when the Clip does.
    clips_.emplace(name, std::move(clip));
    return true;
  }

  void playOneShot(const void* source, const std::string& clip, float volume) override {
    takeSounds();
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;
    int ch = Mix_PlayChannel(-1, it->second.chunk, 0);
    // With every channel busy the pool doubles, 32 to 64 to 128; at 128 a further sound is
    // dropped.
    if (ch < 0 && static_cast<int>(owner_.size()) < kMaxChannels) {
      setChannelCount(std::min(kMaxChannels, static_cast<int>(owner_.size()) * 2));
      ch = Mix_PlayChannel(-1, it->second.chunk, 0);
    }
    if (ch < 0) return;
    // A channel keeps the volume of its previous sound, so each play sets it anew. 0.5 gives 0.5 *
    // 128 + 0.5 = 64.5, cut to 64.
    Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    owner_[static_cast<std::size_t>(ch)] = source;
  }

  void setSourceVolume(const void* source, float volume) override {
    for (std::size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] == source && Mix_Playing(static_cast<int>(ch)))
        Mix_Volume(static_cast<int>(ch), static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
  }

  // A finished channel keeps its owner until reused; halting an idle channel
  // is harmless, and a reused one has been re-tagged by its new play.
  void stopSource(const void* source) override {
    takeSounds();
    for (std::size_t ch = 0; ch < owner_.size(); ++ch) {
      if (owner_[ch] != source) continue;
      Mix_HaltChannel(static_cast<int>(ch));
      owner_[ch] = nullptr;
    }
  }

 private:
  // The bank's sounds become chunks once, at the first play or stop. A sound
  // the device can't take is told on stderr and the rest still play.
  void takeSounds() {
    if (!sounds_) return;
    // Moving the pointer out makes later calls return at once, so a clip that failed is not tried
    // again.
    const std::shared_ptr<SoundBank> bank = std::move(sounds_);
    std::string why;
    for (const auto& [name, samples] : bank->clips())
      if (!addClip(name, samples, why)) std::fprintf(stderr, "frostline: %s\n", why.c_str());
  }

  struct Clip {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  void setChannelCount(int n) {
    Mix_AllocateChannels(n);
    // owner_ is indexed by channel number, so its size must follow the mixer's channel count;
    // growing keeps the existing tags.
    owner_.resize(static_cast<std::size_t>(n), nullptr);
  }

  std::shared_ptr<SoundBank> sounds_;  // until its sounds are taken
  bool open_ = false;
  int freq_ = kRate;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<const void*> owner_;  // channel -> the source that last played on it
};

}  // namespace

SoundBank::SoundBank(const std::string& contentDir) : recipes_(loadSoundRecipes(contentDir)) {}

// A thread still making the samples is waited for: it reads the recipes.
SoundBank::~SoundBank() = default;

void SoundBank::start() {
  // get() leaves making_ invalid, so made_ is what stops a second rendering after clips() has run.
  if (made_ || making_.valid()) return;
  making_ = std::async(std::launch::async, [this] {
    Clips out;
    for (const auto& [name, recipe] : recipes_) out.emplace_back(name, renderRecipe(recipe, kRate));
    return out;
  });
}

// Blocks until rendering ends, starting it if nobody has. The reference is good only while the
// bank lives.
const SoundBank::Clips& SoundBank::clips() {
  if (!made_) {
    start();
    made_ = making_.get();
  }
  return *made_;
}

std::unique_ptr<AudioBackend> makeSdlAudioBackend(std::shared_ptr<SoundBank> sounds,
                                                  std::string* error) {
  auto audio = std::make_unique<SdlAudio>(std::move(sounds));
  std::string why;
  if (!audio->open(why)) {
    if (error) *error = why;
    return nullptr;
  }
  return audio;
}

std::unique_ptr<AudioBackend> makeSdlAudioBackend(const std::string& contentDir,
                                                  std::string* error) {
  return makeSdlAudioBackend(std::make_shared<SoundBank>(contentDir), error);
}

}  // namespace fl
