#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/MusicSetting.h"
#include "game/ui/SoundBed.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1 / 60.0f;

// What the mixer is told: each play's level, and the latest level of what
// each source plays now.
struct Mixer : AudioBackend {
  std::vector<std::pair<std::string, float>> plays;
  std::map<const void*, float> playing;
  int stops = 0;
  void playOneShot(const void* s, const std::string& clip, float volume) override {
    plays.emplace_back(clip, volume);
    playing[s] = volume;
  }
  void stopSource(const void*) override { ++stops; }
  void setSourceVolume(const void* s, float volume) override { playing[s] = volume; }
};

struct Bed {
  Engine engine;
  Mixer* mixer = nullptr;
  SoundBed* bed = nullptr;
  AudioSource* bedSource = nullptr;
  AudioSource* effects = nullptr;
  Bed() {
    registerGameTypes();
    engine.setLogToStderr(false);
    auto m = std::make_unique<Mixer>();
    mixer = m.get();
    engine.audio().setBackend(std::move(m));
    SceneObject& o = engine.createObject("SoundBed");
    bedSource = &o.addComponent<AudioSource>();
    bedSource->bed = true;
    bed = &o.addComponent<SoundBed>();
    bed->music = {"music_loop"};
    bed->wind = {"ambience_wind"};
    bed->musicPeriod = 8;
    bed->windPeriod = 5;
    effects = &engine.createObject("SoundPlayer").addComponent<AudioSource>();
  }
  void run(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) engine.step(kDt);
  }
  float bedLevel() { return mixer->playing[bedSource]; }
};

// Each loop plays from the first frame and again every period, with no gap
// and no pile-up, and its plays are traced under the clip's name.
TEST(SoundBed, EachLoopPlaysAgainEveryPeriod) {
  Bed b;
  test::TraceCapture trace(b.engine.trace());
  b.run(20.5f);
  EXPECT_EQ(trace.count("sound", "clip", "music_loop"), 3) << "at 0, 8 and 16 s";
  EXPECT_EQ(trace.count("sound", "clip", "ambience_wind"), 5) << "at 0, 5, 10, 15 and 20 s";
  const auto plays = trace.events("sound");
  ASSERT_GE(plays.size(), 2u);
  EXPECT_NEAR(plays[0]["time"].get<double>(), 0.0167, 0.001);
}

// An effect ducks the bed at once; it holds while effects come and comes
// back to full over its release; new loops start at the ducked level.
TEST(SoundBed, DucksUnderEffectsAndComesBack) {
  Bed b;
  b.bed->duck = 0.5f;
  b.bed->duckAttack = 0.05f;
  b.bed->duckHold = 0.3f;
  b.bed->duckRelease = 0.5f;
  b.run(1);
  EXPECT_FLOAT_EQ(b.bedLevel(), 1.0f);
  b.effects->playOneShot({"giftbox"});
  b.run(0.1f);
  EXPECT_FLOAT_EQ(b.bedLevel(), 0.5f) << "down within the attack";
  b.run(0.15f);
  b.effects->playOneShot({"skiturn"});
  b.run(0.25f);
  EXPECT_FLOAT_EQ(b.bedLevel(), 0.5f) << "a second effect holds it down";
  b.run(0.3f);
  const float rising = b.bedLevel();
  EXPECT_GT(rising, 0.5f);
  EXPECT_LT(rising, 1.0f) << "on its way back";
  b.run(0.5f);
  EXPECT_FLOAT_EQ(b.bedLevel(), 1.0f);
  // The bed's own plays never duck it.
  b.run(7);
  EXPECT_FLOAT_EQ(b.bedLevel(), 1.0f);
}

// The bed plays at the music level, not the effects' level.
TEST(SoundBed, PlaysAtTheMusicLevel) {
  Bed b;
  b.engine.audio().setLevel(0.2f);
  b.engine.audio().setMusicLevel(0.6f);
  b.run(0.1f);
  ASSERT_FALSE(b.mixer->plays.empty());
  EXPECT_EQ(b.mixer->plays[0].first, "music_loop");
  EXPECT_FLOAT_EQ(b.mixer->plays[0].second, 0.6f);
  b.effects->playOneShot({"giftbox"});
  EXPECT_FLOAT_EQ(b.mixer->plays.back().second, 0.2f);
}

// The sound switch off stops the bed at once and keeps it quiet; on again,
// the loops start from the top.
TEST(SoundBed, TheSoundSwitchStopsAndRestartsIt) {
  Bed b;
  b.run(3);
  const std::size_t before = b.mixer->plays.size();
  b.engine.audio().setMuted(true);
  b.run(0.1f);
  EXPECT_EQ(b.mixer->stops, 1);
  b.run(20);
  EXPECT_EQ(b.mixer->plays.size(), before) << "nothing reaches the mixer while off";
  b.engine.audio().setMuted(false);
  b.run(0.1f);
  ASSERT_EQ(b.mixer->plays.size(), before + 2);
  EXPECT_EQ(b.mixer->plays[before].first, "music_loop");
}

// The level in the settings: stored in tens, kept between 0 and 100, shown,
// and given to the mixer for the bed from the moment the scene wakes.
TEST(MusicSetting, StepsStoresAndGivesTheBedItsLevel) {
  const fs::path dir =
      fs::temp_directory_path() / ("frostline-music-" + std::to_string(std::random_device{}()));
  {
    Engine engine;
    registerGameTypes();
    engine.setLogToStderr(false);
    engine.settings().open(dir.string());
    Text& label = engine.createObject("MusicLabel").addComponent<Text>();
    SceneObject& o = engine.createObject("Settings");
    o.setActive(false);
    auto& m = o.addComponent<MusicSetting>();
    m.label = &label.object();
    o.setActive(true);
    EXPECT_EQ(label.text(), "Music: 70%");
    EXPECT_FLOAT_EQ(engine.audio().musicLevel(), 0.7f);
    for (int i = 0; i < 5; ++i) m.MusicUp();
    EXPECT_EQ(m.level(), 100);
    EXPECT_EQ(label.text(), "Music: 100%");
    for (int i = 0; i < 8; ++i) m.MusicDown();
    EXPECT_EQ(m.level(), 20);
    EXPECT_FLOAT_EQ(engine.audio().musicLevel(), 0.2f);
    EXPECT_FLOAT_EQ(engine.audio().level(), 1.0f) << "the effects keep theirs";
  }
  {
    Engine engine;
    engine.setLogToStderr(false);
    engine.settings().open(dir.string());
    SceneObject& o = engine.createObject("Settings");
    o.setActive(false);
    o.addComponent<MusicSetting>();
    o.setActive(true);
    EXPECT_FLOAT_EQ(engine.audio().musicLevel(), 0.2f) << "the next launch starts there";
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace fl::game
