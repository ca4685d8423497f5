/*
 * Reads JSON sound recipes strictly and renders them to one channel of float samples.
 * loadSoundRecipes passes the .json files of the sounds folder through RecipeReader, which throws
 * ContentError at the first mistake; the rendering half relies on the positive frequencies and
 * cutoffs this enforces. renderRecipe sizes one zeroed buffer, lets renderVoice add each voice
 * into it, then applies the recipe gain and a short end fade, and toPcm16 converts the result to
 * 16 bits. Noise depends only on voice seeds, so a recipe renders the same way each time at a
 * given sample rate.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"

namespace fl {

namespace {

using nlohmann::json;

// Above this no recipe has a reason to go, and a typo (2000 for 0.2 s) would
// otherwise allocate minutes of audio.
constexpr float kMaxSeconds = 10;
// In Hz. renderVoice and FilterState lower frequencies further when the sample rate can't carry
// them: at 22050 Hz a pitch stops at 10473.75.
constexpr float kMaxFrequency = 20000;

// Checks and converts recipe values, building the key path for errors as it descends, such as
// "voices[2].filter.cutoff" (indexes count from 0). It keeps a reference to the file name, so that
// string must outlive the reader.
class RecipeReader {
 public:
  explicit RecipeReader(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& key, const std::string& message) const {
    throw ContentError(file_, "", key, message);
  }

  void requireObject(const json& j, const std::string& key) const {
    if (!j.is_object()) fail(key, "expected a JSON object");
  }

  // Typos in a recipe would otherwise fall back to defaults without a word.
  void onlyKeys(const json& j, const std::string& prefix,
                std::initializer_list<const char*> allowed) const {
    for (const auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || k == a;
      if (!known) fail(prefix + k, "unknown key '" + k + "'");
    }
  }

  float number(const json& j, const std::string& key, float lo, float hi) const {
    if (!j.is_number()) fail(key, "expected a number");
    const float v = j.get<float>();
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // rejected too.
    if (!(v >= lo && v <= hi)) {
      std::ostringstream m;
      m << "expected a number from " << lo << " to " << hi << ", got " << v;
      fail(key, m.str());
    }
    return v;
  }

  // The fallback is returned unchecked and stands only for an absent key; a present value must
  // pass the range check.
  float number(const json& obj, const char* name, const std::string& prefix, float lo, float hi,
               float fallback) const {
    auto it = obj.find(name);
    return it == obj.end() ? fallback : number(*it, prefix + name, lo, hi);
  }

  // Excludes 0 as well, for values that are later divided by or used in a ratio.
  float positive(const json& obj, const char* name, const std::string& prefix, float hi,
                 float fallback) const {
    auto it = obj.find(name);
    if (it == obj.end()) return fallback;
    const float v = number(*it, prefix + name, 0, hi);
    if (v <= 0) fail(prefix + name, "expected a number above 0");
    return v;
  }

  // An absent key gives the fallback, but a present value that is no string or matches no option
  // is an error listing the accepted names.
  template <class E>
  E choice(const json& obj, const char* name, const std::string& prefix,
           std::initializer_list<std::pair<const char*, E>> options, E fallback) const {
    auto it = obj.find(name);
    if (it == obj.end()) return fallback;
    std::string names;
    if (it->is_string()) {
      for (const auto& [n, e] : options)
        if (*it == n) return e;
    }
    for (const auto& [n, e] : options) names += (names.empty() ? "" : ", ") + std::string(n);
    fail(prefix + name, "expected one of " + names);
  }

  Envelope envelope(const json& j, const std::string& p) const {
    requireObject(j, p);
    onlyKeys(j, p + ".", {"attack", "decay", "sustain", "release"});
    Envelope e;
    const std::string q = p + ".";
    e.attack = number(j, "attack", q, 0, kMaxSeconds, e.attack);
    e.decay = number(j, "decay", q, 0, kMaxSeconds, e.decay);
    e.sustain = number(j, "sustain", q, 0, 1, e.sustain);
    e.release = number(j, "release", q, 0, kMaxSeconds, e.release);
    return e;
  }

  SynthFilter filter(const json& j, const std::string& p) const {
    requireObject(j, p);
    const std::string q = p + ".";
    onlyKeys(j, q, {"type", "shape", "cutoff", "cutoffEnd", "q"});
    if (!j.contains("type")) fail(q + "type", "missing: lowpass or highpass");
    if (!j.contains("cutoff")) fail(q + "cutoff", "missing the cutoff frequency in Hz");
    SynthFilter f;
    // The None fallback can't be reached, since a missing type has already failed above.
    f.type = choice<FilterType>(
        j, "type", q, {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}},
        FilterType::None);
    f.shape = choice<FilterShape>(
        j, "shape", q, {{"biquad", FilterShape::Biquad}, {"onepole", FilterShape::OnePole}},
        FilterShape::Biquad);
    f.cutoff = positive(j, "cutoff", q, kMaxFrequency, f.cutoff);
    // Must follow the cutoff line: without a cutoffEnd the end equals the start, which
    // FilterState::process takes as "no sweep".
    f.cutoffEnd = positive(j, "cutoffEnd", q, kMaxFrequency, f.cutoff);
    f.q = positive(j, "q", q, 20, f.q);
    return f;
  }

  Voice voice(const json& j, std::size_t index) const {
    const std::string p = "voices[" + std::to_string(index) + "]";
    requireObject(j, p);
    const std::string q = p + ".";
    onlyKeys(j, q,
             {"wave", "start", "duration", "frequency", "pitch", "vibrato", "duty", "envelope",
              "filter", "gain", "seed"});
    Voice v;
    // Voices get different noise by default. Inserting a voice shifts the default seeds of those
    // after it; an explicit "seed" pins the sound.
    v.seed = static_cast<std::uint32_t>(index + 1);
    if (!j.contains("wave")) fail(q + "wave", "missing: sine, square, triangle, saw or noise");
    v.wave = choice<Wave>(j, "wave", q,
                          {{"sine", Wave::Sine},
                           {"square", Wave::Square},
                           {"triangle", Wave::Triangle},
                           {"saw", Wave::Saw},
                           {"noise", Wave::Noise}},
                          Wave::Sine);
    v.start = number(j, "start", q, 0, kMaxSeconds, 0);
    if (!j.contains("duration")) fail(q + "duration", "missing the voice's length in seconds");
    v.duration = positive(j, "duration", q, kMaxSeconds, v.duration);

    const bool fixed = j.contains("frequency");
    const bool glide = j.contains("pitch");
    if (fixed && glide) fail(q + "pitch", "give either frequency or pitch, not both");
    if (fixed) {
      // Equal start and end make renderVoice skip the glide calculation.
      v.freqStart = v.freqEnd = positive(j, "frequency", q, kMaxFrequency, 0);
    } else if (glide) {
      const json& g = j["pitch"];
      const std::string gp = q + "pitch";
      requireObject(g, gp);
      onlyKeys(g, gp + ".", {"start", "end", "curve"});
      if (!g.contains("start")) fail(gp + ".start", "missing the start frequency in Hz");
      v.freqStart = positive(g, "start", gp + ".", kMaxFrequency, 0);
      v.freqEnd = positive(g, "end", gp + ".", kMaxFrequency, v.freqStart);
      v.curve = choice<PitchCurve>(
          g, "curve", gp + ".",
          {{"exponential", PitchCurve::Exponential}, {"linear", PitchCurve::Linear}},
          PitchCurve::Exponential);
    } else if (v.wave == Wave::Noise) {
      // Noise with neither key draws a fresh random value per sample; with a frequency or pitch it
      // is interpolated between values drawn at that rate.
      v.pitched = false;
    } else {
      fail(q + "frequency", "missing: a tone needs frequency or pitch");
    }

    if (auto it = j.find("vibrato"); it != j.end()) {
      const std::string vp = q + "vibrato";
      requireObject(*it, vp);
      onlyKeys(*it, vp + ".", {"rate", "depth"});
      v.vibratoRate = number(*it, "rate", vp + ".", 0, 100, 0);
      v.vibratoDepth = number(*it, "depth", vp + ".", 0, 24, 0);
    }
    // Checked after the wave is known, so a duty on another wave is reported rather than silently
    // ignored.
    if (j.contains("duty") && v.wave != Wave::Square)
      fail(q + "duty", "only square waves have a duty");
    v.duty = number(j, "duty", q, 0.01f, 0.99f, v.duty);
    if (auto it = j.find("envelope"); it != j.end()) v.envelope = envelope(*it, q + "envelope");
    if (auto it = j.find("filter"); it != j.end()) v.filter = filter(*it, q + "filter");
    v.gain = number(j, "gain", q, 0, 4, v.gain);
    if (auto it = j.find("seed"); it != j.end()) {
      if (!it->is_number_unsigned()) fail(q + "seed", "expected a non-negative integer");
      // Keeps the low 32 bits, so seeds that differ by a multiple of 4294967296 sound alike.
      v.seed = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    }
    return v;
  }

 private:
  const std::string& file_;
};

// Piecewise level of the volume envelope at `t` seconds into a voice of
// `length` seconds. Decay and release fall along a squared curve, which
// sounds like a natural fade rather than a linear ramp's abrupt end.
float envelopeAt(const Envelope& e, float length, float t) {
  // Start of the release. A release longer than the voice is shortened to fit, as gateOff stops at
  // 0.
  const float gateOff = std::max(0.0f, length - e.release);
  auto held = [&](float x) {
    // With an attack or decay of 0 the test is false for x >= 0, so neither division can be by
    // zero.
    if (x < e.attack) return x / e.attack;
    x -= e.attack;
    if (x < e.decay) {
      const float k = 1 - x / e.decay;
      return e.sustain + (1 - e.sustain) * k * k;
    }
    return e.sustain;
  };
  if (t < gateOff) return held(t);
  // The release falls from whatever level was reached, even mid-attack or mid-decay, so there is
  // no jump. For length 1 and release 0.25 it starts at 0.75; at t = 0.875, k is 0.5 and a quarter
  // of that level remains.
  const float from = held(gateOff);
  const float rel = length - gateOff;
  if (rel <= 0) return 0;
  const float k = std::max(0.0f, 1 - (t - gateOff) / rel);
  return from * k * k;
}

// Removes the step discontinuity of naive square and saw waves, which would
// otherwise alias into a harsh metallic fizz at the higher pitches.
float polyBlep(float phase, float dt) {
  // `phase` is in [0, 1) and `dt` is the phase step per sample. The correction is -1 right after
  // the wrap and rises to 0 one step later; before the wrap it climbs from 0 towards +1.
  // Subtracted from the saw, it brings both sides of the jump to 0.
  if (phase < dt) {
    const float x = phase / dt;
    return x + x - x * x - 1;
  }
  if (phase > 1 - dt) {
    const float x = (phase - 1) / dt;
    return x * x + x + x + 1;
  }
  return 0;
}

// Small repeatable noise source giving values from -1 to 1. A state of 0 would stay 0 forever,
// hence the replacement for seed 0 and the check after it.
struct Xorshift32 {
  std::uint32_t s;
  explicit Xorshift32(std::uint32_t seed) : s(seed ? seed * 2654435761u : 0x9e3779b9u) {
    if (!s) s = 1;
  }
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// Direct form I: it tolerates coefficients that change every sample (swept
// cutoffs) far better than the transposed forms.
class FilterState {
 public:
  FilterState(const SynthFilter& f, int rate) : f_(f), rate_(static_cast<float>(rate)) {}

  float process(float x, float progress) {
    if (f_.type == FilterType::None) return x;
    float fc = f_.cutoff;
    // Sweeps by equal ratios: from 400 to 1600 Hz, progress 0.5 gives 800.
    if (f_.cutoffEnd != f_.cutoff) fc = f_.cutoff * std::pow(f_.cutoffEnd / f_.cutoff, progress);
    // Keeps the cutoff below half the sample rate, where the coefficients stop being usable; at
    // 44100 Hz the limit is 19845.
    fc = std::min(fc, 0.45f * rate_);
    const float w = 2 * std::numbers::pi_v<float> * fc / rate_;
    if (f_.shape == FilterShape::OnePole) {
      // One-pole smoothing: `lp_` moves a fraction of the way to the input each sample, and the
      // high-pass is what the smoothing leaves over.
      const float a = 1 - std::exp(-w);
      lp_ += a * (x - lp_);
      return f_.type == FilterType::LowPass ? lp_ : x - lp_;
    }
    // Standard second-order low-pass and high-pass coefficients, all divided by a0 so that the
    // output needs no further scaling. They are recomputed on each call because the cutoff may be
    // moving.
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2 * f_.q);
    const float a0 = 1 + alpha;
    float b0, b1, b2;
    if (f_.type == FilterType::LowPass) {
      b1 = (1 - cw) / a0;
      b0 = b2 = b1 / 2;
    } else {
      b1 = -(1 + cw) / a0;
      b0 = b2 = -b1 / 2;
    }
    const float a1 = -2 * cw / a0;
    const float a2 = (1 - alpha) / a0;
    const float y = b0 * x + b1 * x1_ + b2 * x2_ - a1 * y1_ - a2 * y2_;
    // The older slot is filled first; swapping the order would lose the previous sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  SynthFilter f_;
  float rate_;
  float lp_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds one voice into `out`, which must already have its final size: samples past the end are
// dropped, which is how a recipe duration cuts a voice short.
void renderVoice(const Voice& v, int rate, std::vector<float>& out) {
  const auto first = static_cast<std::size_t>(std::lround(v.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(v.duration * rate));
  const float sr = static_cast<float>(rate);
  const float nyquist = 0.5f * sr;
  Xorshift32 rng(v.seed);
  FilterState filter(v.filter, rate);
  float phase = 0;
  float noiseA = rng.next(), noiseB = rng.next();
  const float twoPi = 2 * std::numbers::pi_v<float>;

  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / sr;
    // Runs from exactly 0 on the first sample to 1 on the last; a one-sample voice stays at 0
    // instead of dividing by zero.
    const float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    float freq = v.freqStart;
    if (v.freqEnd != v.freqStart) {
      // Halfway from 200 to 800 Hz the exponential curve gives 400, the linear one 500.
      freq = v.curve == PitchCurve::Exponential
                 ? v.freqStart * std::pow(v.freqEnd / v.freqStart, progress)
                 : v.freqStart + (v.freqEnd - v.freqStart) * progress;
    }
    // Depth is in semitones: a depth of 12 swings the pitch between half and double.
    if (v.vibratoDepth > 0 && v.vibratoRate > 0)
      freq *= std::exp2(v.vibratoDepth / 12 * std::sin(twoPi * v.vibratoRate * t));
    // Also keeps `dt` at or below 0.475, so the two correction ranges in polyBlep can't overlap
    // and the phase wraps at most once per sample.
    freq = std::min(freq, nyquist * 0.95f);
    const float dt = freq / sr;

    float s = 0;
    switch (v.wave) {
      case Wave::Sine:
        s = std::sin(twoPi * phase);
        break;
      case Wave::Triangle:
        s = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        break;
      case Wave::Saw:
        s = 2 * phase - 1 - polyBlep(phase, dt);
        break;
      case Wave::Square: {
        s = phase < v.duty ? 1.0f : -1.0f;
        // The rising edge sits at phase 0 and takes the correction as is; the falling edge sits at
        // `duty`, so the phase is shifted to put it at 0 and the correction is subtracted.
        s += polyBlep(phase, dt);
        float shifted = phase - v.duty;
        if (shifted < 0) shifted += 1;
        s -= polyBlep(shifted, dt);
        break;
      }
      case Wave::Noise:
        if (!v.pitched) {
          s = rng.next();
        } else {
          // The phase runs from one random value to the next; the wrap below moves on to a new
          // pair, so the line stays continuous.
          s = noiseA + (noiseB - noiseA) * phase;
        }
        break;
    }
    phase += dt;
    if (phase >= 1) {
      phase -= std::floor(phase);
      if (v.wave == Wave::Noise && v.pitched) {
        noiseA = noiseB;
        noiseB = rng.next();
      }
    }
    s = filter.process(s, progress);
    // The envelope comes after the filter, so the filter's ringing follows the fade as well.
    out[first + i] += s * v.gain * envelopeAt(v.envelope, v.duration, t);
  }
}

}  // namespace

SoundRecipe parseSoundRecipe(const nlohmann::json& j, const std::string& file) {
  RecipeReader r(file);
  r.requireObject(j, "");
  r.onlyKeys(j, "", {"gain", "duration", "voices", "comment"});
  SoundRecipe recipe;
  recipe.gain = r.number(j, "gain", "", 0, 4, 1);
  // Here 0 means "not given" and makes recipeLength use the voices; a written 0 is rejected.
  recipe.duration = r.positive(j, "duration", "", kMaxSeconds, 0);
  auto it = j.find("voices");
  if (it == j.end()) r.fail("voices", "missing the list of voices");
  if (!it->is_array() || it->empty()) r.fail("voices", "expected a list of at least one voice");
  for (std::size_t i = 0; i < it->size(); ++i) recipe.voices.push_back(r.voice((*it)[i], i));
  for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
    const Voice& v = recipe.voices[i];
    // Start and duration each pass their own limit but may exceed it together: 6 + 5 gives 11 s
    // and fails.
    if (v.start + v.duration > kMaxSeconds)
      r.fail("voices[" + std::to_string(i) + "].duration", "the voice ends after 10 s");
  }
  return recipe;
}

// An explicit duration wins, cutting voices or leaving silence after them. Otherwise the latest
// voice end counts: voices over 0 to 0.3 s and 0.2 to 0.6 s give 0.6.
float recipeLength(const SoundRecipe& r) {
  if (r.duration > 0) return r.duration;
  float end = 0;
  for (const Voice& v : r.voices) end = std::max(end, v.start + v.duration);
  return end;
}

// `sampleRate` must be positive. The result isn't limited to -1..1, since voices and gains add up;
// toPcm16 does that.
std::vector<float> renderRecipe(const SoundRecipe& r, int sampleRate) {
  std::vector<float> out(static_cast<std::size_t>(std::lround(recipeLength(r) * sampleRate)), 0.0f);
  for (const Voice& v : r.voices) renderVoice(v, sampleRate, out);
  for (float& s : out) s *= r.gain;
  // A recipe length that cuts a voice short would end on a click; 3 ms of
  // fade is inaudible otherwise.
  const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(sampleRate * 0.003));
  // Walks backwards from the end: the last sample is multiplied by 0, the one before by 1/fade. At
  // 44100 Hz the fade covers 132 samples.
  for (std::size_t i = 0; i < fade; ++i)
    out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return out;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Without the clamp a loud mix would overflow the 16-bit range. Full scale is symmetric,
    // -32767 to 32767.
    const float s = std::clamp(samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  return pcm;
}

// Recipes are keyed by file name without extension. Subfolders aren't searched, a missing sounds
// folder gives an empty map, and one bad file ends the whole load with an exception.
std::map<std::string, SoundRecipe> loadSoundRecipes(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::map<std::string, SoundRecipe> recipes;
  const fs::path dir = fs::path(contentDir) / "sounds";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return recipes;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string file = "sounds/" + entry.path().filename().string();
    std::string text, why;
    if (!readFileWithin(entry.path().string(), file_limits::kContent, text, why))
      throw ContentError(file, "", "", "can't be read: " + why);
    const json j = parseBoundedJson(text, file);
    try {
      recipes.emplace(entry.path().stem().string(), parseSoundRecipe(j, file));
    } catch (const json::exception& e) {
      // Gives JSON library errors raised while parsing the recipe the same type as other content
      // mistakes, with the file named.
      throw ContentError(file, "", "", "bad value: " + jsonMessage(e));
    }
  }
  return recipes;
}

}  // namespace fl
