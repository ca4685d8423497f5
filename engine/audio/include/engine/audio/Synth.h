#pragma once
// The game's sound synthesiser. Every clip is a recipe file under
// content/sounds/ (the clip's name is the file name), rendered into PCM once
// at load time, so the repository holds text rather than recordings.
//
// A recipe layers one or more voices:
//
//   {
//     "gain": 0.5,                 master gain (default 1)
//     "duration": 0.3,             clip length in s (default: the end of the last voice)
//     "voices": [{
//       "wave": "noise",           sine | square | triangle | saw | noise
//       "start": 0,                offset in s (default 0)
//       "duration": 0.2,           length in s, release included (required)
//       "frequency": 440,          fixed pitch in Hz, or a glide:
//       "pitch": {"start": 600, "end": 200, "curve": "exponential" | "linear"},
//       "vibrato": {"rate": 5, "depth": 0.3},   Hz and semitones
//       "duty": 0.5,               square waves only
//       "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.4, "release": 0.08},
//       "filter": {"type": "lowpass" | "highpass", "shape": "biquad" | "onepole",
//                  "cutoff": 2000, "cutoffEnd": 500, "q": 0.707},
//       "gain": 0.8,
//       "seed": 7                  noise seed (default: the voice's index + 1)
//     }]
//   }
//
// Noise without a pitch is white; with one it is value noise at that rate,
// which makes rumbles and crunches. Rendering is a pure function of the
// recipe: the same recipe always gives the same samples.
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace fl {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class PitchCurve { Exponential, Linear };
enum class FilterType { None, LowPass, HighPass };
enum class FilterShape { Biquad, OnePole };

/// Attack rises linearly to full level; decay falls to `sustain`, which holds
/// until `release` seconds before the voice ends; the voice always ends at 0,
/// so no clip clicks.
struct Envelope {
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.02f;
};

/// A low- or high-pass whose cutoff glides exponentially from `cutoff` to
/// `cutoffEnd` over the voice.
struct SynthFilter {
  FilterType type = FilterType::None;
  FilterShape shape = FilterShape::Biquad;
  float cutoff = 1000;
  float cutoffEnd = 1000;
  float q = 0.7071f;  ///< biquad only
};

struct Voice {
  Wave wave = Wave::Sine;
  float start = 0;
  float duration = 0.1f;
  bool pitched = true;  ///< false: white noise (a noise voice without a pitch)
  float freqStart = 440;
  float freqEnd = 440;
  PitchCurve curve = PitchCurve::Exponential;
  float vibratoRate = 0;
  float vibratoDepth = 0;  ///< semitones
  float duty = 0.5f;
  Envelope envelope;
  SynthFilter filter;
  float gain = 1;
  std::uint32_t seed = 1;
};

struct SoundRecipe {
  float gain = 1;
  float duration = 0;  ///< 0: until the last voice ends
  std::vector<Voice> voices;
};

/// Reads a recipe. Throws ContentError naming `file` and the key at fault
/// ("voices[1].filter.cutoff") for a missing, unknown or out-of-range key.
SoundRecipe parseSoundRecipe(const nlohmann::json& j, const std::string& file);

/// Length of the rendered clip in seconds.
float recipeLength(const SoundRecipe& r);

/// Mono samples at `sampleRate`, lround(recipeLength * sampleRate) of them.
/// Not clamped: a recipe whose gains sum too high goes beyond ±1, which the
/// content tests catch; toPcm16 clamps.
std::vector<float> renderRecipe(const SoundRecipe& r, int sampleRate);

/// 16-bit PCM, clamped to the representable range.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

/// Every recipe of `contentDir`/sounds/, by clip name. Throws ContentError
/// for a file that can't be read, isn't JSON or isn't a valid recipe.
std::map<std::string, SoundRecipe> loadSoundRecipes(const std::string& contentDir);

}  // namespace fl
