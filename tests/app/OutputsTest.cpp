// What the program writes besides the trace (a recording, screenshots, a
// course map, the autoplay's report and its chart) either stands whole under
// its name or the run fails naming it, and two outputs, or an output and the
// player's saves, are never the same file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/content/HeadlessRide.h"
#include "tests/support/ScratchFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

const std::string kGame = FROSTLINE_CONTENT_DIR;

// Each test gets its own scratch folder, with the data folder made before the test body runs. A
// run's outputs are placed beside that folder, so leftOver can tell them from the player's data.
class Outputs : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "data"); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Everything in the test's folder but the data folder.
  std::vector<std::string> leftOver() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "data") names.push_back(e.path().filename().string());
    return names;
  }
  std::string settingsText() const {
    // Opened afresh on each call, so the text is what is on disk now; a missing file reads as an
    // empty string.
    std::ifstream in(dir / "data" / "settings.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fl::test::ScratchFolder dir{"outputs"};
};

// The game's command line with PATH standing for the output under test.
struct OutputCase {
  const char* what;
  std::vector<std::string> args;
  bool draws = false;  ///< a build without SDL has nothing to write it with
};

std::vector<std::string> withPath(const OutputCase& c, const std::string& path,
                                  const std::string& data) {
  std::vector<std::string> args = {"frostline", "--content", kGame, "--data-dir", data};
  for (const std::string& a : c.args) {
    std::string s = a;
    // PATH may be just part of an argument: with /t/out, 0.5:PATH becomes 0.5:/t/out. The first
    // occurrence in each argument is the one replaced.
    if (const auto at = s.find("PATH"); at != std::string::npos) s.replace(at, 4, path);
    args.push_back(s);
  }
  return args;
}

const OutputCase kOutputs[] = {
    {"a recording", {"--headless", "--scene", "game", "--seconds", "2", "--record", "PATH"}},
    {"a screenshot",
     {"--headless", "--scene", "game", "--seconds", "1", "--screenshot", "0.5:PATH"},
     true},
    {"a course map", {"--course-map", "st01:1", "--cycle", "1", "PATH"}, true},
    {"a report and its chart",
     {"--headless", "--autoplay", "--to", "1", "--attempts", "1", "--report", "PATH"}},
};

// A disk that fills: every file of more than a few hundred bytes is cut
// short with EFBIG, as a full disk cuts it with ENOSPC.
class SmallFileLimit {
 public:
  // The limit covers the whole process, any log the test itself writes included, so an instance
  // should live just as long as the run it constrains.
  explicit SmallFileLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ kills the process on a write past the limit. Ignored, it lets the write
    // fail with EFBIG, which the program can report; hence this comes before the limit is lowered.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    // The soft limit alone drops. The hard one stays as it was, because an unprivileged process
    // could not raise it again in the destructor.
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // The old limit is back before the signal regains its old handling, so no write in between can
  // kill the process.
  ~SmallFileLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

TEST_F(Outputs, AnOutputCutShortFailsTheRunNamingItAndLeavesNoFile) {
  for (const OutputCase& c : kOutputs) {
    SCOPED_TRACE(c.what);
#if !FROSTLINE_HAVE_SDL
    if (c.draws) continue;
#endif
    const std::string out = path("out");
    std::string err;
    int code = 0;
    {
      const SmallFileLimit limit(256);
      code = test::runProgram(withPath(c, out, path("data")), err);
    }
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(out), std::string::npos) << err;
    EXPECT_EQ(leftOver(), std::vector<std::string>{}) << "nothing cut, empty or temporary";
  }
}

TEST_F(Outputs, AnOutputOntoADeviceFailsTheRunNamingIt) {
  // /dev/full opens for writing like a file, but writes to it fail with ENOSPC, so with a buffered
  // stream the error may not turn up until the flush or close.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // The report's chart would go beside it, into /dev.
  for (const OutputCase& c : kOutputs) {
    if (std::string(c.what) == "a report and its chart") continue;
    SCOPED_TRACE(c.what);
    std::string err;
    EXPECT_EQ(test::runProgram(withPath(c, "/dev/full", path("data")), err), 1) << err;
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
  }
}

TEST_F(Outputs, AnOutputWithNowhereToGoFailsBeforeTheRunStarts) {
  const std::string nowhere = path("no/such/folder/out");
  // The first two name a folder that does not exist, the third a directory where a file is needed.
  // The screenshot is due at 99999 seconds, so a program that first tried the path then would play
  // that long before failing.
  const std::vector<std::string> cases[] = {
      {"--headless", "--scene", "game", "--seconds", "100000", "--screenshot", "99999:" + nowhere},
      {"--headless", "--autoplay", "--to", "1", "--report", nowhere},
      {"--headless", "--scene", "game", "--seconds", "1", "--record", path("data")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.back());
    std::vector<std::string> args = {"frostline",        "--content",  kGame,
                                     "--data-dir",       path("data"), "--trace",
                                     path("trace.jsonl")};
    args.insert(args.end(), c.begin(), c.end());
    std::string err;
    EXPECT_EQ(test::runProgram(args, err), 1) << err;
    // The screenshot argument carries its time, so the text from the first slash on is looked for:
    // 99999:/t/no/such/folder/out is cut to /t/no/such/folder/out.
    EXPECT_NE(err.find(c.back().substr(c.back().find('/'))), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("trace.jsonl"))) << "nothing ran";
  }
}

TEST_F(Outputs, OneFileForTwoOutputsOrOverTheSavesIsAUsageError) {
  const std::string settings = "stageadd=4\n";
  std::ofstream(dir / "data" / "settings.txt") << settings;
  std::ofstream(path("taps.txt")) << "0.5 tap\n";
  // The link reaches the settings under another name and from outside the data folder.
  fs::create_symlink(dir / "data" / "settings.txt", dir / "link.txt");
  const std::string data = path("data"), taps = path("taps.txt");
  // Two spellings of one file, the second with a dot component, so comparing the strings as given
  // would not notice the clash.
  const std::string a = path("a"), sameA = (dir / "." / "a").string();
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"a trace and a recording", {"--trace", a, "--record", a}, "--trace and --record"},
      {"two screenshots",
       {"--screenshot", "0.2:" + a, "--screenshot", "0.4:" + sameA},
       "--screenshot and --screenshot would both write"},
      {"a screenshot and the trace", {"--trace", a, "--screenshot", "0.2:" + a}, a.c_str()},
      {"the settings", {"--record", data + "/settings.txt"}, "over the settings"},
      {"the services' record", {"--trace", data + "/services.json"}, "services"},
      {"a link to the settings", {"--screenshot", "0.2:" + path("link.txt")}, "over the settings"},
      {"the input script", {"--input", taps, "--trace", taps}, "over the input script"},
      {"the report's chart",
       {"--autoplay", "--report", path("r.json"), "--screenshot", "0.2:" + path("r.png")},
       "chart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"frostline", "--content",  kGame,     "--data-dir",
                                     data,        "--headless", "--scene", "game"};
    // In the chart's row the report is r.json and the screenshot r.png; the clash is with the
    // chart, which goes beside the report under that second name.
    if (std::string(c.what) != "the report's chart") args.insert(args.end(), {"--seconds", "1"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string err;
    // Exit code 2 marks a refused command line, as against 1 for an output that failed in the
    // tests above.
    EXPECT_EQ(test::runProgram(args, err), 2) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // The refusal must come before anything is opened for writing, since opening alone could
    // truncate the settings or the script. The rows share one folder, so damage done by one would
    // show in the later ones too.
    EXPECT_EQ(settingsText(), settings);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(data + "/services.json"));
    std::ifstream in(taps);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0.5 tap\n");
  }
}

}  // namespace
}  // namespace fl::app
