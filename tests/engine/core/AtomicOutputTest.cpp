/*
 * Runs a file writer through its possible endings and checks what is left on disk. Each case of
 * the first test opens over an existing file, appends, then commits, drops the writer or makes an
 * append fail; the target's content and the folder's entry count are checked afterwards. The
 * second test checks which paths open refuses and how it reports them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/AtomicFile.h"
#include "tests/support/ScratchFolder.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file made in pieces replaces the old one only when committed whole;
// dropped, or cut by a failed write, it leaves the old file and no temporary.
TEST(AtomicOutput, TheNameHoldsTheOldFileUntilTheNewOneIsWhole) {
  enum class Ending { Committed, Dropped, WriteFails };
  const struct {
    const char* what;
    Ending ending;
    const char* left;
  } cases[] = {
      {"committed", Ending::Committed, "new part one, part two"},
      {"dropped before the commit", Ending::Dropped, "old"},
      {"a write that fails", Ending::WriteFails, "old"},
  };
  const fl::test::ScratchFolder dir{"atomic"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "out") << "old";
    {
      // The inner scope ends this object before the checks below; in the dropped case nothing else
      // cleans up.
      AtomicOutput out;
      ASSERT_TRUE(out.open((dir / "out").string(), Replacing::RegularFile)) << out.error().text();
      EXPECT_TRUE(out.append("new part one, "));
      EXPECT_EQ(readAll(dir / "out"), "old") << "not yet";
      if (c.ending == Ending::WriteFails) {
        // The file may not grow past what it holds: a disk that is full.
        rlimit old{}, small{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        small = old;
        // The first part is 14 bytes and the second 8, so 22 cannot fit in 16. Only the soft limit
        // changes, so it can be raised again.
        small.rlim_cur = 16;
        // By default SIGXFSZ kills the process; ignored, it lets the write return an error.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(out.append("part two"));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        // A commit after a failed append must fail too, with the write still reported as the
        // cause.
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error().step, "write");
        EXPECT_NE(out.error().text().find((dir / "out.tmp.").string()), std::string::npos)
            << out.error().text();
      } else {
        EXPECT_TRUE(out.append("part two"));
        if (c.ending == Ending::Committed) {
          EXPECT_TRUE(out.commit()) << out.error().text();
        }
      }
    }
    EXPECT_EQ(readAll(dir / "out"), c.left);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary left";
  }
}

TEST(AtomicOutput, OnlyARegularFileOrNothingIsReplaced) {
  AtomicOutput out;
  EXPECT_FALSE(out.open("/dev/null", Replacing::RegularFile));
  EXPECT_EQ(out.error().text(), "/dev/null is not a regular file");
  EXPECT_FALSE(out.open("/no/such/folder/out", Replacing::RegularFile));
  EXPECT_EQ(out.error().step, "open the folder");
}

}  // namespace
}  // namespace fl
