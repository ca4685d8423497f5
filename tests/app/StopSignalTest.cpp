// SIGINT and SIGTERM end every kind of run after the frame in progress: the
// trace ends on a whole line, a recording is finished under its name, and
// the exit status says which signal it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Replay.h"
#include "tests/content/HeadlessRide.h"
#include "tests/support/ScratchFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// Sends `signal` to this process once the file at `path` has grown past
// `bytes`: the run is well under way by then, wherever it is.
class SignalWhenGrown {
 public:
  SignalWhenGrown(std::string path, std::uintmax_t bytes, int signal)
      : thread_([this, path, bytes, signal] {
          std::error_code ec;
          while (!done_) {
            if (fs::exists(path, ec) && fs::file_size(path, ec) > bytes) {
              ::kill(::getpid(), signal);
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~SignalWhenGrown() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

struct RunKind {
  const char* what;
  std::vector<std::string> args;
  bool draws = false;   ///< a build without SDL can't start it
  bool charts = false;  ///< a build without SDL ends it with 1: no chart to draw
};

TEST(StopSignals, EndEveryKindOfRunCleanly) {
  const fl::test::ScratchFolder dir{"signals"};
  const auto at = [&](const std::string& name) { return (dir / name).string(); };
  std::string err;
  // Long enough that only a signal ends the runs below.
  const std::vector<std::string> base = {"frostline", "--content", FROSTLINE_CONTENT_DIR,
                                         "--headless"};
  std::vector<std::string> make = base;
  make.insert(make.end(), {"--scene", "game", "--seconds", "600", "--record", at("long.rec"),
                           "--data-dir", at("made")});
  ASSERT_EQ(test::runProgram(make, err), 0) << err;

  const RunKind kinds[] = {
      {"a headless run", {"--scene", "game", "--seconds", "100000", "--record", at("r.rec")}},
      {"a run that draws",
       {"--scene", "game", "--seconds", "100000", "--screenshot", "99999:" + at("late.png")},
       true},
      {"the autoplay",
       {"--autoplay", "--attempts", "1000", "--report", at("report.json")},
       false,
       true},
      {"a replay", {"--replay", at("long.rec")}},
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const RunKind& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + (signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
#if !FROSTLINE_HAVE_SDL
      if (k.draws) continue;
#endif
      fs::remove_all(at("data"));
      fs::remove(at("trace.jsonl"));
      std::vector<std::string> args = base;
      args.insert(args.end(), {"--data-dir", at("data"), "--trace", at("trace.jsonl"),
                               "--snapshot-every", "1"});
      args.insert(args.end(), k.args.begin(), k.args.end());
      int code = 0;
      {
        const SignalWhenGrown sender(at("trace.jsonl"), 200'000, signal);
        code = test::runProgram(args, err);
      }
#if FROSTLINE_HAVE_SDL
      EXPECT_EQ(code, 128 + signal) << err;
#else
      EXPECT_EQ(code, k.charts ? 1 : 128 + signal) << err;
#endif
      EXPECT_NE(err.find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                std::string::npos)
          << err;
      std::ifstream in(at("trace.jsonl"), std::ios::binary);
      const std::string trace{std::istreambuf_iterator<char>(in), {}};
      ASSERT_FALSE(trace.empty());
      EXPECT_EQ(trace.back(), '\n') << "the last line is whole";
      const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
      EXPECT_TRUE(nlohmann::json::accept(last)) << last;
    }
    // What the runs left behind them is finished, not cut.
    EXPECT_GT(loadRecording(at("r.rec")).frames.size(), 0u);
    EXPECT_FALSE(fs::exists(at("late.png")));
    EXPECT_TRUE(nlohmann::json::accept(std::ifstream(at("report.json"))));
  }
}

}  // namespace
}  // namespace fl::app
