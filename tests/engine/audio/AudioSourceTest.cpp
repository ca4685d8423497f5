/*
 * Checks what reaches the sound device and what reaches the trace when sources play and stop. The
 * fixture installs a fake device in an engine and captures that engine's trace, so a test can
 * compare the two records of the same calls. Sources are added directly to objects, or built from
 * content descriptions when fields and scene operations are under test. Volumes are read as the
 * device receives them, after scaling and clamping.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

using nlohmann::json;

// A sound device that keeps, per source, the clips still sounding: a
// one-shot adds to the list, a stop clears only that source's list.
struct FakeBackend : AudioBackend {
  // The source pointer serves only as an identity to compare; it is never dereferenced, so it may
  // outlive the source it came from.
  struct Play {
    const void* source;
    std::string clip;
    float volume;
  };
  std::vector<Play> sounding;
  // Counts each play and is not lowered by a stop, unlike the size of the sounding list.
  int plays = 0;
  void playOneShot(const void* source, const std::string& clip, float volume) override {
    ++plays;
    sounding.push_back({source, clip, volume});
  }
  void stopSource(const void* source) override {
    std::erase_if(sounding, [&](const Play& p) { return p.source == source; });
  }
  std::vector<std::string> clipsOf(const void* source) const {
    std::vector<std::string> out;
    for (const auto& p : sounding)
      if (p.source == source) out.push_back(p.clip);
    return out;
  }
};

// Gives each test a fresh engine with a fake device already installed.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setLogToStderr(false);
    auto b = std::make_unique<FakeBackend>();
    // The raw pointer is taken before the move, because the engine owns the device afterwards and
    // the tests still need to look inside it.
    backend = b.get();
    engine.audio().setBackend(std::move(b));
  }
  AudioSource& source(const char* name) {
    return engine.createObject(name).addComponent<AudioSource>();
  }
  // The "sound" events written so far, as {op, clip} pairs.
  std::vector<json> soundEvents() {
    std::vector<json> out;
    for (const json& j : trace.events("sound"))
      out.push_back({{"op", j["op"]}, {"clip", j["clip"]}});
    return out;
  }

  // Must be declared before the trace capture, which is built from this engine's trace; members
  // are constructed in declaration order and destroyed in reverse.
  Engine engine;
  test::TraceCapture trace{engine.trace()};
  FakeBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsAllOfThemButNoOtherSource) {
  // Two sources on separate objects let the stop be checked for reaching too far as well as not
  // far enough.
  AudioSource& player = source("SE");
  AudioSource& other = source("Other");
  player.playOneShot({"skiturn"});
  player.playOneShot({"jombieon"});
  other.playOneShot({"giftbox"});
  EXPECT_EQ(backend->clipsOf(&player), (std::vector<std::string>{"skiturn", "jombieon"}));

  player.stop();
  EXPECT_TRUE(backend->clipsOf(&player).empty());
  EXPECT_EQ(backend->clipsOf(&other), std::vector<std::string>{"giftbox"});
}

TEST_F(AudioSourceTest, EveryPlayAndStopIsTracedInOrder) {
  AudioSource& player = source("SE");
  player.playOneShot({"skiturn"});
  player.playOneShot({"heart"});
  player.stop();
  // A default-constructed json is null: a stop ends whatever the source is playing, so its event
  // names no clip.
  const json null;
  EXPECT_EQ(soundEvents(), (std::vector<json>{{{"op", "play"}, {"clip", "skiturn"}},
                                              {{"op", "play"}, {"clip", "heart"}},
                                              {{"op", "stop"}, {"clip", null}}}));
}

TEST_F(AudioSourceTest, WithoutADevicePlaysStillReachTheTrace) {
  // Replaces the fake device, so the fixture's backend pointer must not be used in the rest of
  // this test.
  engine.audio().setBackend(nullptr);
  AudioSource& player = source("SE");
  player.playOneShot({"sleigh"});
  player.stop();
  ASSERT_EQ(soundEvents().size(), 2u);
  EXPECT_EQ(soundEvents()[0]["clip"], "sleigh");
}

TEST_F(AudioSourceTest, AnEmptyClipPlaysNothingAndLeavesNoTrace) {
  AudioSource& player = source("SE");
  player.playOneShot({});
  // The device and the trace are checked separately, since a play could be dropped by one and
  // still reach the other.
  EXPECT_EQ(backend->plays, 0);
  EXPECT_TRUE(soundEvents().empty());
}

TEST_F(AudioSourceTest, VolumeScalesEachOneShotWithinZeroToOne) {
  AudioSource& player = source("SE");
  player.volume = 0.5f;
  player.playOneShot({"a"});
  player.playOneShot({"b"}, 0.5f);
  player.playOneShot({"c"}, 4.0f);
  ASSERT_EQ(backend->sounding.size(), 3u);
  // The source's volume times the play's scale: 0.5 alone, 0.5 * 0.5 = 0.25, and 0.5 * 4 = 2,
  // which is clamped to 1.
  EXPECT_FLOAT_EQ(backend->sounding[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(backend->sounding[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(backend->sounding[2].volume, 1.0f);
}

// The player's level applies over the source's own, after its clamp, and a
// play below full level says so in the trace; at full level the line is as
// it always was.
TEST_F(AudioSourceTest, ThePlayersLevelScalesEveryPlayAndTheTraceTellsIt) {
  AudioSource& player = source("SE");
  player.volume = 0.5f;
  player.playOneShot({"a"}, 4.0f);
  engine.audio().setLevel(0.8f);
  player.playOneShot({"b"});
  player.playOneShot({"c"}, 4.0f);
  engine.audio().setLevel(0);
  player.playOneShot({"d"});
  engine.audio().setLevel(7);  // clamped to full
  player.playOneShot({"e"}, 4.0f);
  ASSERT_EQ(backend->sounding.size(), 5u);
  EXPECT_FLOAT_EQ(backend->sounding[0].volume, 1.0f);
  // With level 0.8, "b" gives 0.5 * 0.8 = 0.4. "c" is clamped from 2 to 1 first and then scaled to
  // 0.8; clamping last would have given 1.
  EXPECT_FLOAT_EQ(backend->sounding[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(backend->sounding[2].volume, 0.8f);
  // At level 0 the play is still handed to the device, at volume 0, rather than skipped.
  EXPECT_FLOAT_EQ(backend->sounding[3].volume, 0.0f);
  EXPECT_FLOAT_EQ(backend->sounding[4].volume, 1.0f);
  const auto plays = trace.events("sound");
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_FALSE(plays[0].contains("level"));
  // Compared with the double 0.8, so the level must not be traced as the widened float, which is
  // about 0.80000001.
  EXPECT_EQ(plays[1]["level"], 0.8);
  EXPECT_EQ(plays[3]["level"], 0.0);
  EXPECT_FALSE(plays[4].contains("level"));
}

TEST_F(AudioSourceTest, DestroyingASourceSilencesItWithoutATraceEntry) {
  SceneObject& o = engine.createObject("SE");
  AudioSource& player = o.addComponent<AudioSource>();
  player.playOneShot({"sleigh"});
  engine.destroyImmediate(o);
  EXPECT_TRUE(backend->sounding.empty());
  // The one event is the play; the device went silent without a stop being traced.
  EXPECT_EQ(soundEvents().size(), 1u);
}

TEST_F(AudioSourceTest, ContentSetsTheVolumeAndScenesCanCallStop) {
  registerEngineTypes();
  ObjectDesc d;
  d.name = "SE";
  d.file = "scenes/game.json";
  // Field values are given as JSON under the component's type name, so the types have to be
  // registered before instantiation.
  d.components.push_back({"AudioSource", {{"volume", 0.3}}});
  ContentDB db;
  SceneObject* o = db.instantiate(engine, d, nullptr, 0);
  ASSERT_NE(o, nullptr);
  auto* player = o->getComponent<AudioSource>();
  ASSERT_NE(player, nullptr);
  player->playOneShot({"giftbox"});
  ASSERT_EQ(backend->sounding.size(), 1u);
  EXPECT_FLOAT_EQ(backend->sounding[0].volume, 0.3f);
  EXPECT_TRUE(engine.callOperation(*o, "StopSound"));
  EXPECT_TRUE(backend->sounding.empty());
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// A countdown's tick comes from an animation event: the event calls "PlaySound"
// and the source sounds the clip content gave it.
TEST_F(AudioSourceTest, TheOwnClipPlaysOnTheSceneOperation) {
  registerEngineTypes();
  ObjectDesc d;
  d.name = "Count";
  d.file = "scenes/game.json";
  d.components.push_back({"AudioSource", {{"clip", "countdown_tick"}}});
  ContentDB db;
  db.sounds.push_back("countdown_tick");
  SceneObject* o = db.instantiate(engine, d, nullptr, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(engine.callOperation(*o, "PlaySound"));
  // The second call must add a sounding clip, not restart or replace the first, hence two equal
  // entries below.
  EXPECT_TRUE(engine.callOperation(*o, "PlaySound"));
  EXPECT_EQ(backend->clipsOf(o->getComponent<AudioSource>()),
            (std::vector<std::string>{"countdown_tick", "countdown_tick"}));
}

}  // namespace
}  // namespace fl
