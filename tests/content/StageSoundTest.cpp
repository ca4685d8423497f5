// What a player hears over a stage: the real game scene ridden headless with
// a mixer that renders every clip the game plays, at the level the game gives
// it and follows each re-level (the sound bed ducking) and stop, as the
// window's mixer does. Two figures come out of the mix: the share of 100 ms
// windows that are silent (below -50 dBFS), and the peak, which must stay
// under full scale. FROSTLINE_STAGE_WAV=PATH writes the mix as a WAV file
// to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "platform/HeadlessPlatform.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = 22050;
constexpr float kDt = 1 / 60.0f;
constexpr float kSilent = 0.00316f;  // -50 dBFS, RMS

// Every play on a timeline, with the level changes of its source after it.
struct StageMixer : AudioBackend {
  struct Play {
    const void* source;
    std::string clip;
    double start;
    double end = 1e9;  // cut by a stop
    std::vector<std::pair<double, float>> levels;
  };
  double now = 0;
  std::vector<Play> plays;

  void playOneShot(const void* s, const std::string& clip, float volume) override {
    plays.push_back({s, clip, now, 1e9, {{now, volume}}});
  }
  void stopSource(const void* s) override {
    for (Play& p : plays)
      if (p.source == s && p.end > now) p.end = now;
  }
  void setSourceVolume(const void* s, float volume) override {
    for (Play& p : plays)
      if (p.source == s && p.end > now && p.levels.back().second != volume)
        p.levels.emplace_back(now, volume);
  }

  std::vector<float> mix(double seconds, const std::map<std::string, std::vector<float>>& clips,
                         bool withBed) const {
    std::vector<float> out(std::size_t(seconds * kRate), 0.0f);
    for (const Play& p : plays) {
      const bool bed =
          p.clip.find("music") != std::string::npos || p.clip.find("wind") != std::string::npos;
      if (bed && !withBed) continue;
      const auto it = clips.find(p.clip);
      if (it == clips.end()) continue;
      const std::vector<float>& s = it->second;
      const std::size_t first = std::size_t(p.start * kRate);
      std::size_t level = 0;
      for (std::size_t i = 0; i < s.size() && first + i < out.size(); ++i) {
        const double t = p.start + double(i) / kRate;
        if (t >= p.end) break;
        while (level + 1 < p.levels.size() && p.levels[level + 1].first <= t) ++level;
        out[first + i] += s[i] * p.levels[level].second;
      }
    }
    return out;
  }
};

double silentShare(const std::vector<float>& s) {
  const std::size_t w = kRate / 10;
  int windows = 0, silent = 0;
  for (std::size_t i = 0; i + w <= s.size(); i += w) {
    double sum = 0;
    for (std::size_t j = i; j < i + w; ++j) sum += double(s[j]) * s[j];
    ++windows;
    silent += std::sqrt(sum / double(w)) < kSilent;
  }
  return windows ? double(silent) / windows : 1;
}

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

void writeWav(const std::string& path, const std::vector<float>& s) {
  const auto pcm = toPcm16(s);
  std::ofstream f(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = std::uint32_t(pcm.size() * 2);
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
  u32(kRate), u32(kRate * 2), u16(2), u16(16), f.write("data", 4), u32(bytes);
  f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
}

TEST(StageSound, AStageIsNeverSilentAndNeverClips) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  const fs::path dir = fs::temp_directory_path() /
                       ("frostline-stagesound-" + std::to_string(std::random_device{}()));
  double seconds = 0;
  bool cleared = false;
  StageMixer* mixer = nullptr;
  std::vector<StageMixer::Play> record;
  {
    Engine engine;
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.settings().open(dir.string());
    // Stage 3: no tutorial panel, trees and rocks and zombies to hear.
    engine.settings().setInt("stageadd", 3);
    engine.settings().setInt("opencheck", 1);
    engine.settings().setInt("warning", 1);
    Platform::set(std::make_unique<HeadlessPlatform>());
    auto m = std::make_unique<StageMixer>();
    mixer = m.get();
    engine.audio().setBackend(std::move(m));
    engine.setFrameStartHook([] { Platform::current().deliverAnswers(); });
    ASSERT_TRUE(engine.scenes().loadNow("game"));
    // A rider who turns every 1.4 s, until the stage ends one way or another.
    int frame = 0;
    for (; frame < 60 * 70; ++frame) {
      mixer->now = frame * kDt;
      if (frame > 300 && frame % 84 == 0) engine.input().pushPress("TapArea");
      engine.step(kDt);
      // The stage ends on a panel: the clear, or the continue offer or game over.
      const auto up = [&](const char* name) {
        const SceneObject* o = engine.findAny(name);
        return o && o->activeInHierarchy();
      };
      if (up("panelclear") || up("panelConti") || up("panelGameOver")) {
        cleared = up("panelclear");
        break;
      }
    }
    seconds = frame * kDt;
    // A second on, for the last sounds to ring out.
    for (int i = 0; i < 60; ++i) {
      mixer->now = (frame + i) * kDt;
      engine.step(kDt);
    }
    seconds = frame * kDt + 1;
    record = mixer->plays;
    engine.audio().setBackend(nullptr);
    Platform::set(nullptr);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_GT(seconds, 20) << "a stage is longer than that";

  std::map<std::string, std::vector<float>> clips;
  for (const auto& [name, recipe] : loadSoundRecipes(FROSTLINE_CONTENT_DIR))
    clips.emplace(name, renderRecipe(recipe, kRate));
  StageMixer all;
  all.plays = record;
  const auto heard = all.mix(seconds, clips, true);
  const auto effectsOnly = all.mix(seconds, clips, false);
  const double silent = silentShare(heard);
  const float peak = peakOf(heard);
  std::printf(
      "stage 3 %s after %.1f s: %.1f%% of 100 ms windows silent (effects alone %.1f%%), "
      "peak %.3f (%.1f dBFS)\n",
      cleared ? "cleared" : "ended", seconds, silent * 100, silentShare(effectsOnly) * 100, peak,
      20 * std::log10(std::max(peak, 1e-6f)));
  if (const char* wav = std::getenv("FROSTLINE_STAGE_WAV")) writeWav(wav, heard);
  EXPECT_LT(silent, 0.10);
  EXPECT_LT(peak, 1.0f) << "the mix clips";
}

}  // namespace
}  // namespace fl
