/*
 * Tests the headless platform through its public calls, then the atomic write and bounded read
 * helpers by themselves. The installed platform and the environment are shared by the whole
 * process, so the fixture clears the first after each test and ScopedEnv restores the second at
 * the end of its scope. Files go into a scratch folder that belongs to the fixture. Encoded PNGs
 * are unpacked again by a small decoder here and compared pixel by pixel.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable, while "" sets it to an empty string; the tests need both.
  // The old value is copied before setenv, which may invalidate the pointer getenv returned.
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
  // Kept as a pointer, so the name must outlive this object; string literals do.
  const char* name_;
  // Empty when the variable was not set at all, so the destructor removes it instead of leaving it
  // set to "".
  std::optional<std::string> old_;
};

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {}
  void TearDown() override { Platform::set(nullptr); }
  fl::test::ScratchFolder dir{"platform-test"};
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
  // Built before the variable changes, so the cases below pass only if deviceModel() reads the
  // environment when it is called.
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
  // The platform's own list and the observer must both see the links in the order they were asked
  // for, though openUrl returned false.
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
    // One pixel is three bytes, which is the size checked at the end.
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

// A PNG reader for 8-bit RGB files, every filter type, checking each CRC.
bool decodePng(const std::vector<std::uint8_t>& f, RgbImage& out) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return false;
  // Reads four bytes, highest first: 0, 0, 1, 2 gives 258. The caller must already know that at +
  // 3 lies inside the file.
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(f[at]) << 24 | std::uint32_t(f[at + 1]) << 16 |
           std::uint32_t(f[at + 2]) << 8 | f[at + 3];
  };
  std::vector<std::uint8_t> packed;
  bool ended = false;
  // A chunk is length, type, data and CRC, so it takes 12 bytes beyond its data. With 13 data
  // bytes, a first chunk at 8 puts the next at 33.
  for (std::size_t at = 8; at + 12 <= f.size() && !ended;) {
    const std::uint32_t len = be32(at);
    // The length comes from the file, so the chunk must be shown to fit before its data or CRC is
    // read.
    if (at + 12 + len > f.size()) return false;
    const std::string type(f.begin() + long(at) + 4, f.begin() + long(at) + 8);
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size len + 4.
    if (crc32(0, &f[at + 4], len + 4) != be32(at + 8 + len)) return false;
    const std::uint8_t* d = &f[at + 8];
    if (type == "IHDR") {
      out.width = int(be32(at + 8));
      out.height = int(be32(at + 12));
      if (d[8] != 8 || d[9] != 2 || d[12] != 0) return false;  // 8-bit RGB, not interlaced
    } else if (type == "IDAT") {
      // The compressed stream may be split over several chunks at any byte, so the parts are
      // joined before unpacking.
      packed.insert(packed.end(), d, d + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  const std::size_t row = std::size_t(out.width) * 3;
  // Each row has one filter byte in front: a 37 by 21 image has rows of 111 bytes and unpacks to
  // 112 * 21 = 2352.
  std::vector<std::uint8_t> raw((row + 1) * std::size_t(out.height));
  // Goes in as the room available and comes back as the bytes written, so a stream that is too
  // short shows up as a difference.
  uLongf rawSize = raw.size();
  if (!ended || uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
      rawSize != raw.size())
    return false;
  out.pixels.assign(row * std::size_t(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* in = &raw[(row + 1) * std::size_t(y)];
    std::uint8_t* px = &out.pixels[row * std::size_t(y)];
    // Points at the row above as already decoded, since filters predict from final values. The
    // first row has none and uses zeros.
    const std::uint8_t* up = y ? px - row : nullptr;
    for (std::size_t i = 0; i < row; ++i) {
      // Left, above and above-left, three bytes back so that each colour channel is predicted from
      // itself.
      const int a = i >= 3 ? px[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
      int pred = 0;
      switch (in[0]) {
        case 0:
          break;
        case 1:
          pred = a;
          break;
        case 2:
          pred = b;
          break;
        case 3:
          pred = (a + b) / 2;
          break;
        case 4: {
          // Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b =
          // 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          return false;
      }
      // The sum wraps at 256 as the format requires: 250 + 10 gives 4.
      px[i] = std::uint8_t(in[1 + i] + pred);
    }
  }
  return true;
}

TEST_F(HeadlessPlatformTest, PngEncodingKeepsEveryPixel) {
  HeadlessPlatform p;
  RgbImage img;
  img.width = 37;
  img.height = 21;
  // A fixed seed gives the same picture on every run.
  std::mt19937 rng(5);
  // Every seventh byte is random and the others rise slowly from 0 to 24, so both noise and smooth
  // runs are encoded.
  for (int i = 0; i < img.width * img.height * 3; ++i)
    img.pixels.push_back(i % 7 == 0 ? std::uint8_t(rng()) : std::uint8_t(i / 97));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(p.encodePng(img, png));
  RgbImage back;
  ASSERT_TRUE(decodePng(png, back));
  EXPECT_EQ(back.width, img.width);
  EXPECT_EQ(back.height, img.height);
  EXPECT_EQ(back.pixels, img.pixels);

  // Nothing to encode, or fewer pixels than the size says: no file.
  for (RgbImage bad : {RgbImage{}, RgbImage{2, 2, {1, 2, 3}}}) {
    // Starts non-empty, so the check below proves that a failed encode clears the output.
    png = {9};
    EXPECT_FALSE(p.encodePng(bad, png));
    EXPECT_TRUE(png.empty());
  }
}

TEST_F(HeadlessPlatformTest, CacheFolderFollowsXdgThenHomeAndIsCreated) {
  HeadlessPlatform p;
  {
    // The path is a temporary that ends with this statement; setenv has copied the text by then.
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
  // The same platform gave good paths above, so an earlier answer must not be reused once the
  // folder can't be made.
  EXPECT_EQ(p.temporaryCachePath(), "");
  // A folder given by the run wins over the environment.
  p.setCacheDir((dir / "run" / "cache").string());
  // The given path is used as it stands, with no "Frostline" added, while XDG_CACHE_HOME still
  // names the blocked file.
  EXPECT_EQ(p.temporaryCachePath(), (dir / "run" / "cache").string());
}

TEST_F(HeadlessPlatformTest, WriteFileReplacesTheFileAndFailsWhereItCannot) {
  HeadlessPlatform p;
  const fs::path f = dir / "out.bin";
  ASSERT_TRUE(p.writeFile(f.string(), {1, 2, 3, 4}));
  ASSERT_TRUE(p.writeFile(f.string(), {7}));
  // One byte, not four: nothing of the longer first write may remain.
  EXPECT_EQ(fs::file_size(f), 1u);
  EXPECT_FALSE(p.writeFile((dir / "no" / "such" / "x").string(), {1}));
  // Something that is not a file is never replaced by one.
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(p.writeFile((dir / "folder").string(), {1}));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(p.writeFile("/dev/full", {1}));
    // The device must still be a device after the failed write, not a regular file put in its
    // place.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  // Neither the successful writes nor the failed ones may leave a temporary file behind.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
}

// The platform's files (the services' records, the shared picture) live in
// folders others may write to: a link planted under the name a write of old
// would have used is never written through, and a FIFO is never waited on.
TEST(AtomicFile, APlantedLinkIsNeverWrittenThroughAndAFifoNeverWaitedOn) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("atomic-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "precious";
  const fs::path target = dir / "services.json";
  // If the write followed this link, it would overwrite the victim's text.
  fs::create_symlink(victim, dir / ("services.json.tmp." + std::to_string(::getpid())));
  ASSERT_TRUE(replaceFileAtomically(target.string(), "{}", Replacing::RegularFile));
  std::string text, why;
  ASSERT_EQ(readBoundedFile(victim.string(), 100, text, why), FileRead::Ok);
  EXPECT_EQ(text, "precious");
  ASSERT_EQ(readBoundedFile(target.string(), 100, text, why), FileRead::Ok);
  EXPECT_EQ(text, "{}");

  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(20);  // a blocking open would otherwise hang the test run
  // No writer ever opens the FIFO, so a plain blocking open for reading would wait until the alarm
  // ends the process.
  EXPECT_EQ(readBoundedFile(fifo.string(), 100, text, why), FileRead::NotRegular);
  ::alarm(0);
  EXPECT_EQ(why, "it is not a regular file");
}

}  // namespace
}  // namespace fl
