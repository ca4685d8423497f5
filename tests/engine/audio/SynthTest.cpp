/*
 * Renders sound recipes to sample buffers and measures them, and checks how recipe text is parsed.
 * Most render tests pass a short JSON recipe through the parser and the renderer, then judge the
 * samples by peak, RMS level or zero crossings over a chosen window instead of comparing exact
 * waveforms. Two tests load the game's own recipes and hold them to limits on length and loudness.
 * The parser tests check which key an error names and which defaults fill omitted keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/ContentError.h"

namespace fl {
namespace {

using nlohmann::json;
// The literal sample indices in the tests below depend on this rate: 4410 samples are 0.1 s.
constexpr int kRate = 44100;

// Largest magnitude of either sign; 0 for an empty buffer.
float peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

// Root mean square over the half-open range [from, to). The range must be non-empty, as its length
// is the divisor, and must lie within the buffer.
float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  // Summed in double so that tens of thousands of small squares don't lose precision.
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

// Zero crossings per second: a cheap pitch estimate for a plain tone.
float crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  // Adds 1 where neighbouring samples differ in sign. Zero counts as positive, so a wave that
  // touches zero from above and turns back adds nothing.
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n * float(kRate) / float(to - from);
}

// Takes the same parsing path as content; the file name is made up and comes back in the error
// tests.
SoundRecipe recipe(const char* text) {
  return parseSoundRecipe(json::parse(text), "sounds/test.json");
}

TEST(SynthRender, EveryContentRecipeRendersAudibleUnclippedClipsOfItsLength) {
  const auto recipes = loadSoundRecipes(FROSTLINE_CONTENT_DIR);
  for (const char* needed :
       {"buttonoptiondown", "buttondown", "buttonpush", "skiturn", "jombieon", "snowballdown",
        "jombieex", "heart", "shockwave", "snowball", "chbig", "chsmall", "zombie01", "zombie02",
        "zombie03", "zombie04", "zombie05", "giftbox", "sleigh"})
    EXPECT_TRUE(recipes.count(needed)) << "no recipe for " << needed;

  for (const auto& [name, r] : recipes) {
    SCOPED_TRACE(name);
    const float seconds = recipeLength(r);
    EXPECT_GT(seconds, 0.03f);
    // The sound bed's loops are long by nature; an effect is a moment.
    const bool bed = name.find("music") != std::string::npos ||
                     name.find("wind") != std::string::npos ||
                     name.find("ambience") != std::string::npos;
    EXPECT_LT(seconds, bed ? 12.0f : 3.0f);
    const auto s = renderRecipe(r, kRate);
    // The length is rounded to the nearest sample, so a duration that falls between two samples
    // has one expected size.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(seconds * kRate)));
    EXPECT_GT(rms(s, 0, s.size()), 0.01f) << "practically silent";
    EXPECT_LE(peak(s), 1.0f) << "clips";
    // A last sample far from zero would be heard as a jump to silence.
    EXPECT_LT(std::abs(s.back()), 0.01f) << "ends on a click";
  }
}

// A turn plays on every tap: it must stay well under the level of the rare
// sounds (-6 dBFS) so a hundred of them per stage don't tire the ear.
TEST(SynthRender, TheTurnSwishStaysSoftAndShort) {
  const auto recipes = loadSoundRecipes(FROSTLINE_CONTENT_DIR);
  ASSERT_TRUE(recipes.count("skiturn"));
  const auto& r = recipes.at("skiturn");
  EXPECT_LE(recipeLength(r), 0.35f);
  EXPECT_LE(peak(renderRecipe(r, kRate)), 0.5f);
}

TEST(SynthRender, VoicesLayerAtTheirOffsetsAndTheClipEndsWithTheLastOne) {
  const auto r = recipe(R"({"voices": [
      {"wave": "sine", "frequency": 440, "duration": 0.1},
      {"wave": "sine", "frequency": 440, "start": 0.2, "duration": 0.1}]})");
  // The second voice starts at 0.2 s and lasts 0.1 s, so the clip is 0.3 s long, or 13230 samples.
  // The voices fill samples 0 to 4410 and 8820 to 13230, and each window below stays inside a
  // voice or inside the gap.
  EXPECT_FLOAT_EQ(recipeLength(r), 0.3f);
  const auto s = renderRecipe(r, kRate);
  ASSERT_EQ(s.size(), 13230u);
  EXPECT_GT(rms(s, 1000, 3000), 0.3f);
  EXPECT_EQ(rms(s, 4500, 8800), 0.0f) << "the gap between the voices is silent";
  EXPECT_GT(rms(s, 9800, 12000), 0.3f);
}

TEST(SynthRender, AnExplicitDurationTrimsOrPadsTheClip) {
  const auto trimmed = recipe(R"({"duration": 0.05, "voices": [
      {"wave": "square", "frequency": 300, "duration": 0.2}]})");
  const auto padded = recipe(R"({"duration": 0.5, "voices": [
      {"wave": "square", "frequency": 300, "duration": 0.2}]})");
  // 0.05 s is 2205 samples, cutting the 0.2 s voice short.
  EXPECT_EQ(renderRecipe(trimmed, kRate).size(), 2205u);
  const auto p = renderRecipe(padded, kRate);
  EXPECT_EQ(p.size(), 22050u);
  // The voice ends at sample 8820, so from 9000 on there is only padding, which must be exactly
  // zero.
  EXPECT_EQ(rms(p, 9000, 22050), 0.0f);
}

TEST(SynthRender, OscillatorsSoundAtTheirFrequency) {
  for (const char* wave : {"sine", "square", "triangle", "saw"}) {
    SCOPED_TRACE(wave);
    const auto s = renderRecipe(recipe((std::string(R"({"voices": [{"wave": ")") + wave +
                                        R"(", "frequency": 500, "duration": 0.5}]})")
                                           .c_str()),
                                kRate);
    // Two crossings per cycle.
    EXPECT_NEAR(crossingsPerSecond(s, 2000, 20000), 1000, 30);
    EXPECT_LE(peak(s), 1.1f);
    EXPECT_GT(peak(s), 0.8f);
  }
}

// An exponential glide passes the geometric mean halfway, a linear one the
// arithmetic mean.
TEST(SynthRender, APitchGlideFollowsItsCurve) {
  // The function gives the expected frequency in Hz at a time in seconds; both curves run from 200
  // to 800 over one second.
  struct Case {
    const char* curve;
    float (*at)(float);
  };
  for (const Case& c : {Case{"exponential", [](float t) { return 200 * std::pow(4.0f, t); }},
                        Case{"linear", [](float t) { return 200 + 600 * t; }}}) {
    SCOPED_TRACE(c.curve);
    const auto s = renderRecipe(recipe((std::string(R"({"voices": [{"wave": "sine", "duration": 1,
              "pitch": {"start": 200, "end": 800, "curve": ")") +
                                        c.curve + R"("}}]})")
                                           .c_str()),
                                kRate);
    for (float t : {0.1f, 0.5f, 0.9f}) {
      const auto mid = static_cast<std::size_t>(t * kRate);
      // Measures 2000 samples, about 45 ms, centred on the moment, and allows 5 percent. At 0.5 s
      // the exponential curve is at 400 Hz (800 crossings) and the linear one at 500 Hz (1000),
      // far enough apart that one can't pass for the other.
      EXPECT_NEAR(crossingsPerSecond(s, mid - 1000, mid + 1000), 2 * c.at(t), 0.05f * 2 * c.at(t))
          << "at " << t << " s";
    }
  }
}

TEST(SynthRender, TheEnvelopeShapesTheLevel) {
  const auto s = renderRecipe(recipe(R"({"voices": [{"wave": "sine", "frequency": 1000,
      "duration": 1, "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.25, "release": 0.3}}]})"),
                              kRate);
  // RMS of a full-scale sine, about 0.707; the levels below are fractions of it.
  const float full = std::sqrt(0.5f);
  EXPECT_LT(rms(s, 0, 441), 0.1f * full) << "starts from silence";
  // The window straddles sample 4410, where the 0.1 s attack ends. Its 440 samples hold about ten
  // cycles of the tone, enough for a steady RMS.
  EXPECT_NEAR(rms(s, 4190, 4630), full, 0.08f) << "peak at the end of the attack";
  // Samples 13230 to 30870 are 0.3 s to 0.7 s: after the decay ends at 0.2 s and before the
  // release, which takes up the last 0.3 s of the duration.
  EXPECT_NEAR(rms(s, 13230, 30870), 0.25f * full, 0.02f) << "holds the sustain";
  EXPECT_LT(rms(s, 43659, 44100), 0.01f) << "released to silence";
}

TEST(SynthRender, FiltersRemoveTheOtherEndOfTheSpectrum) {
  // A printf format filled with the frequency, filter type and filter shape, in that order.
  const char* tone = R"({"voices": [{"wave": "sine", "frequency": %d, "duration": 0.5,
      "filter": {"type": "%s", "shape": "%s", "cutoff": 1000}}]})";
  struct Case {
    const char* type;
    const char* shape;
    int passed, cut;
    // The one-pole cases are allowed more leftover level, since that shape falls off more gently
    // than a biquad.
    float maxCutLevel;
  };
  for (const Case& c :
       {Case{"lowpass", "biquad", 200, 8000, 0.03f}, Case{"highpass", "biquad", 8000, 200, 0.05f},
        Case{"lowpass", "onepole", 100, 10000, 0.12f},
        Case{"highpass", "onepole", 10000, 100, 0.12f}}) {
    SCOPED_TRACE(std::string(c.type) + " " + c.shape);
    char a[512], b[512];
    std::snprintf(a, sizeof a, tone, c.passed, c.type, c.shape);
    std::snprintf(b, sizeof b, tone, c.cut, c.type, c.shape);
    // An untouched sine measures about 0.707, so 0.6 lets the passed tone lose only a little. The
    // window skips the start and end of the 22050 samples.
    EXPECT_GT(rms(renderRecipe(recipe(a), kRate), 4000, 18000), 0.6f);
    EXPECT_LT(rms(renderRecipe(recipe(b), kRate), 4000, 18000), c.maxCutLevel);
  }
}

TEST(SynthRender, ASweptFilterOpensOverTheVoice) {
  const auto s = renderRecipe(recipe(R"({"voices": [{"wave": "noise", "duration": 1,
      "filter": {"type": "lowpass", "cutoff": 100, "cutoffEnd": 10000}}]})"),
                              kRate);
  // Both windows are 5000 samples long. The early one lies where the cutoff is still near its low
  // start and the late one where it nears 10000, so more of the noise gets through.
  EXPECT_GT(rms(s, 35000, 40000), 3 * rms(s, 2000, 7000));
}

TEST(SynthRender, NoiseIsTheSameForTheSameSeedAndDiffersForAnother) {
  const char* text = R"({"voices": [{"wave": "noise", "duration": 0.1, "seed": %d}]})";
  char a[128], b[128];
  std::snprintf(a, sizeof a, text, 7);
  std::snprintf(b, sizeof b, text, 8);
  const auto first = renderRecipe(recipe(a), kRate);
  // Rendering twice from the same text must match sample for sample, so noise can't depend on
  // state left by an earlier render.
  EXPECT_EQ(first, renderRecipe(recipe(a), kRate));
  EXPECT_NE(first, renderRecipe(recipe(b), kRate));
  EXPECT_GT(rms(first, 1000, 3000), 0.3f);
}

TEST(SynthRender, Pcm16ClampsInsteadOfWrappingAround) {
  // Full scale is 32767 both ways: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767. The
  // inputs 1.5 and -3 are held at the ends.
  EXPECT_EQ(toPcm16({0.0f, 0.5f, -1.0f, 1.5f, -3.0f}),
            (std::vector<std::int16_t>{0, 16384, -32767, 32767, -32767}));
}

// Each malformed recipe names the key at fault.
TEST(SynthParse, ErrorsNameTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* key;
  };
  // Keys are written as paths with zero-based voice indices. A misspelt key is reported under its
  // own spelling, and a key that doesn't fit the voice is refused as well, such as duty on a sine
  // or pitch beside frequency.
  const Case cases[] = {
      {R"([1, 2])", ""},
      {R"({})", "voices"},
      {R"({"voices": []})", "voices"},
      {R"({"voices": [{"wave": "sine", "frequency": 440}]})", "voices[0].duration"},
      {R"({"voices": [{"frequency": 440, "duration": 0.1}]})", "voices[0].wave"},
      {R"({"voices": [{"wave": "sine", "duration": 0.1}]})", "voices[0].frequency"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1},
                      {"wave": "buzz", "frequency": 440, "duration": 0.1}]})",
       "voices[1].wave"},
      {R"({"voices": [{"wave": "sine", "frequency": -5, "duration": 0.1}]})",
       "voices[0].frequency"},
      {R"({"voices": [{"wave": "sine", "frequency": "high", "duration": 0.1}]})",
       "voices[0].frequency"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0}]})", "voices[0].duration"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 600}]})",
       "voices[0].duration"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duraton": 0.1}]})", "voices[0].duraton"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "pitch": {"start": 3}, "duration": 0.1}]})",
       "voices[0].pitch"},
      {R"({"voices": [{"wave": "sine", "pitch": {"end": 300}, "duration": 0.1}]})",
       "voices[0].pitch.start"},
      {R"({"voices": [{"wave": "sine", "pitch": {"start": 300, "curve": "wobbly"}, "duration": 0.1}]})",
       "voices[0].pitch.curve"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1,
                       "envelope": {"sustain": 2}}]})",
       "voices[0].envelope.sustain"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1,
                       "envelope": {"attack": -0.1}}]})",
       "voices[0].envelope.attack"},
      {R"({"voices": [{"wave": "noise", "duration": 0.1, "filter": {"cutoff": 300}}]})",
       "voices[0].filter.type"},
      {R"({"voices": [{"wave": "noise", "duration": 0.1, "filter": {"type": "bandpass", "cutoff": 300}}]})",
       "voices[0].filter.type"},
      {R"({"voices": [{"wave": "noise", "duration": 0.1, "filter": {"type": "lowpass"}}]})",
       "voices[0].filter.cutoff"},
      {R"({"voices": [{"wave": "noise", "duration": 0.1,
                       "filter": {"type": "lowpass", "cutoff": 300, "q": 0}}]})",
       "voices[0].filter.q"},
      {R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1, "duty": 0.3}]})",
       "voices[0].duty"},
      {R"({"voices": [{"wave": "noise", "duration": 0.1, "seed": -1}]})", "voices[0].seed"},
      {R"({"gain": 9, "voices": [{"wave": "noise", "duration": 0.1}]})", "gain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      recipe(c.text);
      // Reached only when parsing succeeds. It records a failure without ending the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "sounds/test.json");
      EXPECT_EQ(e.field(), c.key);
      EXPECT_NE(std::string(e.what()).find("sounds/test.json"), std::string::npos);
    }
  }
}

TEST(SynthParse, OmittedKeysTakeTheirDefaults) {
  const auto r = recipe(R"({"voices": [{"wave": "noise", "duration": 0.2},
      {"wave": "square", "frequency": 220, "duration": 0.1,
       "filter": {"type": "lowpass", "cutoff": 900}}]})");
  EXPECT_FLOAT_EQ(r.gain, 1);
  ASSERT_EQ(r.voices.size(), 2u);
  EXPECT_FALSE(r.voices[0].pitched);
  // Omitted seeds differ by voice, 1 for the first and 2 for the second, so layered noise voices
  // don't repeat the same samples.
  EXPECT_EQ(r.voices[0].seed, 1u);
  EXPECT_EQ(r.voices[1].seed, 2u);
  EXPECT_FLOAT_EQ(r.voices[1].duty, 0.5f);
  EXPECT_EQ(r.voices[1].filter.shape, FilterShape::Biquad);
  // An omitted end cutoff equals the start cutoff, which leaves the filter unswept.
  EXPECT_FLOAT_EQ(r.voices[1].filter.cutoffEnd, 900);
  EXPECT_FLOAT_EQ(r.voices[1].envelope.sustain, 1);
}

}  // namespace
}  // namespace fl
