#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/BoundedFile.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseName.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

std::string realFont() {
  std::ifstream in(FROSTLINE_FONT_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FontFolder {
 public:
  FontFolder() {
    dir_ = fs::path(::testing::TempDir()) / ("fonts-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~FontFolder() { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(at(name), std::ios::binary) << bytes;
    return at(name);
  }

 private:
  fs::path dir_;
};

// A font file in the label font's place that the game must not use: each is
// refused while the text cache is made, naming the file and what is wrong,
// and nothing waits, grows or crashes.
struct HostileFont {
  const char* what;
  std::function<std::string(const FontFolder&)> make;  // returns the path
  const char* says;
};

void PrintTo(const HostileFont& c, std::ostream* os) {
  *os << c.what;
}

class HostileFontFile : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFontFile, IsRefusedNamingTheFile) {
  const HostileFont& c = GetParam();
  FontFolder folder;
  const std::string path = c.make(folder);
  ::alarm(20);  // a blocking open of the FIFO would otherwise hang the test run
  TextCache cache(nullptr, path, true);
  ::alarm(0);
  EXPECT_FALSE(cache.ok());
  EXPECT_EQ(cache.error().rfind(path + ": ", 0), 0u) << cache.error();
  EXPECT_NE(cache.error().find(c.says), std::string::npos) << cache.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFontFile,
    ::testing::Values(
        HostileFont{"a FIFO with no writer",
                    [](const FontFolder& f) {
                      EXPECT_EQ(::mkfifo(f.at("font.ttf").c_str(), 0600), 0);
                      return f.at("font.ttf");
                    },
                    "not a regular file"},
        HostileFont{"a link to dev zero",
                    [](const FontFolder& f) {
                      fs::create_symlink("/dev/zero", f.at("font.ttf"));
                      return f.at("font.ttf");
                    },
                    "not a regular file"},
        HostileFont{"a folder", [](const FontFolder& f) { return f.at(""); }, "not a regular file"},
        HostileFont{"one byte over the limit",
                    [](const FontFolder& f) {
                      // Sparse: the size is checked before a byte is read.
                      const std::string p = f.write("font.ttf", "");
                      fs::resize_file(p, file_limits::kFont + 1);
                      return p;
                    },
                    "too large"},
        HostileFont{"nothing there", [](const FontFolder& f) { return f.at("none.ttf"); },
                    "does not exist"},
        HostileFont{"an empty file", [](const FontFolder& f) { return f.write("font.ttf", ""); },
                    "empty"},
        HostileFont{"garbage",
                    [](const FontFolder& f) {
                      std::string junk(4096, '\0');
                      for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = char(i * 131 + 7);
                      return f.write("font.ttf", junk);
                    },
                    "not a font"},
        HostileFont{"a real font cut in half",
                    [](const FontFolder& f) {
                      const std::string font = realFont();
                      return f.write("font.ttf", font.substr(0, font.size() / 2));
                    },
                    "not a font"},
        HostileFont{
            "a real font's header alone",
            [](const FontFolder& f) { return f.write("font.ttf", realFont().substr(0, 12)); },
            "not a font"}),
    test::NameFromWhat{});

// The font is read once and drawn from memory: labels at sizes first asked
// for after the file is gone still draw, from the bytes read at the start.
TEST(FontFile, LabelsDrawFromTheBytesReadAtTheStart) {
  FontFolder folder;
  const std::string font = realFont();
  ASSERT_GT(font.size(), 1000u);
  ASSERT_LE(font.size(), file_limits::kFont);
  const std::string path = folder.write("font.ttf", font);
  TextCache cache(nullptr, path, true);
  ASSERT_TRUE(cache.ok()) << cache.error();
  fs::remove(path);

  Engine engine;
  Text& label = engine.createObject("label").addComponent<Text>();
  label.setText("Stage 12");
  for (float scale : {0.25f, 1.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    const TextCache::Texture* tex = cache.get(label, label.object().id(), scale);
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->raster.empty());
    EXPECT_GT(tex->width, tex->height) << "a line of text, wider than high";
  }
}

}  // namespace
}  // namespace fl
