#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentDir.h"
#include "app/Runner.h"
#include "tests/support/ScratchFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// An install tree (prefix/bin/frostline, prefix/share/frostline) and a source
// tree, each with or without content.
class ContentSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "src/content");
    fs::create_directories(root / "prefix/share/frostline");
  }
  void addContent(const fs::path& dir) { std::ofstream(dir / "app.json") << "{}"; }

  fl::test::ScratchFolder root{"content-dir"};
  fs::path program() const { return root / "prefix/bin/frostline"; }
  std::string installed() const { return (root / "prefix/share/frostline").string(); }
  std::string source() const { return (root / "src/content").string(); }
};

TEST_F(ContentSearchTest, TakesTheInstalledContentBeforeTheSourceTree) {
  addContent(installed());
  addContent(source());
  const ContentSearch s = findContent("", program(), "../share/frostline", source());
  EXPECT_EQ(s.dir, installed());
  EXPECT_EQ(s.tried, std::vector<std::string>{installed()});
}

// The install folder exists but holds no app.json: that is no content.
TEST_F(ContentSearchTest, FallsBackToTheSourceTreeWhenNothingIsInstalled) {
  addContent(source());
  const ContentSearch s = findContent("", program(), "../share/frostline", source());
  EXPECT_EQ(s.dir, source());
  EXPECT_EQ(s.tried, (std::vector<std::string>{installed(), source()}));
}

TEST_F(ContentSearchTest, TheFolderGivenWinsEvenOverAnInstall) {
  addContent(installed());
  const std::string given = (root / "elsewhere").string();
  const ContentSearch s = findContent(given, program(), "../share/frostline", source());
  EXPECT_EQ(s.dir, given);
}

TEST_F(ContentSearchTest, FindingNothingSaysWhereItLooked) {
  const ContentSearch s = findContent("", program(), "../share/frostline", source());
  EXPECT_EQ(s.dir, "");
  EXPECT_EQ(s.tried, (std::vector<std::string>{installed(), source()}));
  // Without a known program file, or without a source tree, only the other is tried.
  EXPECT_EQ(findContent("", {}, "../share/frostline", source()).tried,
            std::vector<std::string>{source()});
  EXPECT_EQ(findContent("", program(), "../share/frostline", "").tried,
            std::vector<std::string>{installed()});
}

// A program run from its build folder has nothing installed beside it and
// reads the source tree's content.
TEST(BuiltProgram, ChecksTheSourceTreesContent) {
  const char* argv[] = {"frostline", "--check-content"};
  std::ostringstream out, err;
  ASSERT_EQ(runCommandLine(2, argv, out, err), 0) << err.str();
  EXPECT_NE(out.str().find(std::string(" in ") + FROSTLINE_CONTENT_DIR + "\n"), std::string::npos)
      << out.str();
}

TEST(RunningProgram, IsThisTestProgram) {
  const fs::path p = runningProgram();
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.filename(), "test_app");
}

}  // namespace
}  // namespace fl::app
