#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/ContentError.h"
#include "engine/sdl/SdlAudio.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

// SDL's dummy driver is a real device as far as the mixer knows: channels
// play in real time, nothing is heard. The long clips (the sleigh, about a
// second) are still sounding when each check runs.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    backend = makeSdlAudioBackend(FROSTLINE_CONTENT_DIR, &why);
    ASSERT_NE(backend, nullptr) << why;
  }
  std::unique_ptr<AudioBackend> backend;
  const int a = 0, b = 0;  // two sources, told apart by address
};

TEST_F(SdlAudioTest, StoppingASourceHaltsAllItsOneShotsAndNoOthers) {
  backend->playOneShot(&a, "sleigh", 1);
  backend->playOneShot(&a, "zombie02", 0.5f);
  backend->playOneShot(&b, "sleigh", 1);
  EXPECT_EQ(Mix_Playing(-1), 3);
  backend->stopSource(&a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  backend->stopSource(&b);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, ABurstBeyondTheFirstChannelsStillPlaysEveryOneShot) {
  for (int i = 0; i < 40; ++i) backend->playOneShot(&a, "sleigh", 0.1f);
  EXPECT_EQ(Mix_Playing(-1), 40);
  backend->stopSource(&a);
}

// The level a play is given is the level its channel mixes at.
TEST_F(SdlAudioTest, EachOneShotsChannelMixesAtTheLevelItWasGiven) {
  for (const float level : {1.0f, 0.5f, 0.1f, 0.0f}) {
    SCOPED_TRACE(level);
    backend->playOneShot(&a, "sleigh", level);
    int channel = -1;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) channel = ch;
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), int(level * MIX_MAX_VOLUME + 0.5f));
    backend->stopSource(&a);
  }
}

TEST_F(SdlAudioTest, AnUnknownClipPlaysNothing) {
  backend->playOneShot(&a, "no_such_clip", 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// A window starts making the sounds once its first frame is up; a play
// before or after they are made finds every one of them.
TEST(SdlAudioDevice, SoundsMadeAheadPlayAsThoseMadeAtTheFirstPlay) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int source = 0;
  for (const bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "made ahead" : "made at the first play");
    auto bank = std::make_shared<SoundBank>(FROSTLINE_CONTENT_DIR);
    if (ahead) bank->start();
    std::string why;
    auto backend = makeSdlAudioBackend(bank, &why);
    ASSERT_NE(backend, nullptr) << why;
    EXPECT_GT(bank->clips().size(), 10u);
    for (const auto& [name, samples] : bank->clips()) EXPECT_FALSE(samples.empty()) << name;
    backend->playOneShot(&source, "sleigh", 1);
    backend->playOneShot(&source, "zombie02", 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    backend->stopSource(&source);
  }
}

TEST(SdlAudioDevice, WithoutADeviceThereIsNoBackEndAndTheErrorSaysWhy) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string why;
  EXPECT_EQ(makeSdlAudioBackend(FROSTLINE_CONTENT_DIR, &why), nullptr);
  EXPECT_NE(why.find("no sound"), std::string::npos) << why;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlAudioDevice, ABrokenRecipeIsAContentError) {
  namespace fs = std::filesystem;
  const fl::test::ScratchFolder dir{"sdlaudio"};
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds" / "bad.json") << R"({"voices": [{"wave": "sine"}]})";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  try {
    makeSdlAudioBackend(dir.string());
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "sounds/bad.json");
  }
}

}  // namespace
}  // namespace fl
