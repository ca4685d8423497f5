#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/HeadlessPlatform.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("frostline-platform-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    Platform::set(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(HeadlessPlatformTest, IsWhatTheGameGetsWhenNothingIsInstalled) {
  Platform::set(nullptr);
  EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&Platform::current()), nullptr);
#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_EQ(Platform::current().platformName(), "Linux");
  EXPECT_FALSE(Platform::current().isAndroid());
#endif
  // A quit asked of one platform is gone with it.
  Platform::current().quit();
  EXPECT_TRUE(Platform::current().quitRequested());
  Platform::set(nullptr);
  EXPECT_FALSE(Platform::current().quitRequested());
}

TEST_F(HeadlessPlatformTest, DeviceModelIsDesktopUnlessTheEnvironmentSaysOtherwise) {
  HeadlessPlatform p;
  {
    ScopedEnv env("FROSTLINE_DEVICE_MODEL", nullptr);
    EXPECT_EQ(p.deviceModel(), "desktop");
  }
  {
    ScopedEnv env("FROSTLINE_DEVICE_MODEL", "");
    EXPECT_EQ(p.deviceModel(), "desktop");
  }
  ScopedEnv env("FROSTLINE_DEVICE_MODEL", "iPhone10,3");
  EXPECT_EQ(p.deviceModel(), "iPhone10,3");
}

TEST_F(HeadlessPlatformTest, LinksAreRecordedAndReportedButNeverOpened) {
  HeadlessPlatform p;
  std::vector<std::string> seen;
  p.setLinkObserver([&](const std::string& url) { seen.push_back(url); });
  EXPECT_FALSE(p.openUrl("https://a.example"));
  EXPECT_FALSE(p.openUrl("market://details?id=x"));
  const std::vector<std::string> both{"https://a.example", "market://details?id=x"};
  EXPECT_EQ(p.links(), both);
  EXPECT_EQ(seen, both);
}

TEST_F(HeadlessPlatformTest, ScreenIsTheDefaultSizeAndUnreadableUntilADrawerHandsItIn) {
  HeadlessPlatform p;
  RgbImage img;
  EXPECT_EQ(p.screenWidth(), 540);
  EXPECT_EQ(p.screenHeight(), 960);
  EXPECT_FALSE(p.readScreen(img));

  HeadlessPlatform::Screen screen;
  screen.size = [](int& w, int& h) { w = 1080, h = 1920; };
  screen.read = [](RgbImage& out) {
    out.width = out.height = 1;
    out.pixels = {1, 2, 3};
    return true;
  };
  p.setScreen(std::move(screen));
  EXPECT_EQ(p.screenWidth(), 1080);
  EXPECT_EQ(p.screenHeight(), 1920);
  ASSERT_TRUE(p.readScreen(img));
  EXPECT_EQ(img.pixels.size(), 3u);
}

TEST_F(HeadlessPlatformTest, CacheFolderFollowsXdgThenHomeAndIsCreated) {
  HeadlessPlatform p;
  {
    ScopedEnv xdg("XDG_CACHE_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(p.temporaryCachePath(), (dir / "xdg" / "Frostline").string());
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "Frostline"));
  }
  {
    ScopedEnv xdg("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", (dir / "home").c_str());
    EXPECT_EQ(p.temporaryCachePath(), (dir / "home" / ".cache" / "Frostline").string());
  }
  {
    ScopedEnv xdg("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(p.temporaryCachePath(), "");
  }
  // A file where the folder should be: no folder, so empty.
  std::ofstream(dir / "blocked") << "x";
  ScopedEnv xdg("XDG_CACHE_HOME", (dir / "blocked").c_str());
  EXPECT_EQ(p.temporaryCachePath(), "");
}

TEST_F(HeadlessPlatformTest, WriteFileReplacesTheFileAndFailsWhereItCannot) {
  HeadlessPlatform p;
  const fs::path f = dir / "out.bin";
  ASSERT_TRUE(p.writeFile(f.string(), {1, 2, 3, 4}));
  ASSERT_TRUE(p.writeFile(f.string(), {7}));
  EXPECT_EQ(fs::file_size(f), 1u);
  EXPECT_FALSE(p.writeFile((dir / "no" / "such" / "x").string(), {1}));
  EXPECT_FALSE(p.writeFile("/dev/full", {1}));
}

}  // namespace
}  // namespace fl
