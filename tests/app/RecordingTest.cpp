#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/Replay.h"
#include "engine/core/Time.h"
#include "tests/support/ScratchFolder.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

const std::string kHead =
    R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu", "size": [540, 960]})"
    "\n";

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string nested(int depth, const std::string& inside = "") {
  return std::string(std::size_t(depth), '[') + inside + std::string(std::size_t(depth), ']');
}

// What the reader says about `text`, or "accepted".
std::string verdict(const std::string& text) {
  try {
    parseRecording(text, "s.rec");
    return "accepted";
  } catch (const ReplayError& e) {
    return e.what();
  }
}

// A line can only cost what a recording keeps: nesting is bounded as content's
// is, and a field holds no more than a recording writes into it.
TEST(Recording, LinesBeyondWhatARecordingHoldsAreRefusedWithTheirLine) {
  const struct {
    std::string frame;
    const char* says;
  } cases[] = {
      {R"({"f": 1, "dt": 0, "later": )" + nested(65) + "}", "s.rec:2: nested more than 64 deep"},
      {R"({"f": 1, "dt": 0, "later": {"a": )" + nested(64) + "}}",
       "s.rec:2: nested more than 64 deep"},
      {R"({"f": 1, "dt": 0, "in": )" + nested(65) + "}",
       "s.rec:2: \"in\" holds more than any recording writes there"},
      {R"({"f": 1, "dt": 0, "size": [)" + repeat("1, ", 40) + "1]}",
       "s.rec:2: \"size\" holds more than any recording writes there"},
      {R"({"f": 1, "dt": 0, "in": [["press", )" + repeat("\"Ok\", ", 40) + "\"Ok\"]]}",
       "s.rec:2: \"in\" holds more than any recording writes there"},
      {R"({"f": 1, "dt": 0, "in": [["tap", )" + nested(3, repeat("[], ", 40) + "[]") + "]]}",
       "s.rec:2: \"in\" holds more than any recording writes there"},
      {nested(3), "s.rec:2: not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.substr(0, 80));
    EXPECT_NE(verdict(kHead + c.frame + "\n").find(c.says), std::string::npos)
        << verdict(kHead + c.frame + "\n");
  }
  // At the limit, and in fields a later version may add, lines still read.
  const Recording r =
      parseRecording(kHead + R"({"f": 1, "dt": 0.5, "later": )" + nested(63) + ", \"more\": [" +
                     repeat("{\"x\": [1, 2]}, ", 100) + "0], \"in\": [" +
                     repeat("[\"back\"], ", 100) + "[\"tap\", 3, 4]]}\n");
  ASSERT_EQ(r.frames.size(), 1u);
  ASSERT_EQ(r.frames[0].inputs.size(), 101u);
  EXPECT_EQ(r.frames[0].inputs[100].point.x, 3.0f);
  // A key given twice is its last value, as in any JSON object.
  const Recording twice =
      parseRecording(kHead + R"({"f": 1, "dt": 0, "in": [["back"]], "in": [["tap", 1, 2]]})"
                             "\n");
  ASSERT_EQ(twice.frames[0].inputs.size(), 1u);
  EXPECT_EQ(twice.frames[0].inputs[0].kind, InputEvent::Kind::Tap);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FROSTLINE_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define FROSTLINE_NO_ADDRESS_LIMIT 1
#endif
#endif

#ifndef FROSTLINE_NO_ADDRESS_LIMIT
// Caps this process's address space at what it maps now plus `more` bytes.
void limitMemoryTo(std::size_t more) {
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) std::_Exit(3);
  const rlim_t now = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
  const rlimit limit{now + more, now + more};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
}

// Run in a child under an address-space limit: exits 0 when the reader
// answers (a recording or a ReplayError saying `says`), never when it dies of
// the memory a line took.
void readUnderLimit(const std::string& text, std::size_t more, const char* says) {
  limitMemoryTo(more);
  try {
    parseRecording(text, "big.rec");
    std::_Exit(std::string(says).empty() ? 0 : 4);
  } catch (const ReplayError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::_Exit(std::string(e.what()).find(says) != std::string::npos && !std::string(says).empty()
                   ? 0
                   : 5);
  }
}

// 8 MB lines whose JSON, held whole, would take ten to forty times that.
TEST(RecordingDeathTest, ALineCostsWhatTheRecordingKeepsNotWhatItsJsonWould) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  const std::string manyLists =
      kHead + R"({"f": 1, "dt": 0, "later": [)" + repeat("[], ", 2 * kMiB) + "[]]}\n";
  EXPECT_EXIT(readUnderLimit(manyLists, 48 * kMiB, ""), ::testing::ExitedWithCode(0), "");
  const std::string deep = kHead + R"({"f": 1, "dt": 0, "later": )" + nested(4 * int(kMiB)) + "}\n";
  EXPECT_EXIT(readUnderLimit(deep, 48 * kMiB, "big.rec:2: nested more than 64 deep"),
              ::testing::ExitedWithCode(0), "");
  // More frames than memory holds: the file is named, nothing escapes.
  std::string frames = kHead;
  for (int i = 1; i <= 400000; ++i) frames += "{\"f\": " + std::to_string(i) + ", \"dt\": 0}\n";
  EXPECT_EXIT(readUnderLimit(frames, 4 * kMiB, "big.rec"), ::testing::ExitedWithCode(0),
              "not enough memory");
}
#endif

// However long a frame the window measured (a suspended laptop, a debugger),
// what is written is what the engine runs, and any frame time a float holds
// reads back: the engine caps it anyway.
TEST(Recording, LongFramesAreRecordedAsTheEngineRunsThemAndAlwaysReadBack) {
  const fl::test::ScratchFolder dir{"long"};
  const fs::path file = dir / "long.rec";
  {
    RecordWriter w;
    Recording h;
    h.scene = "menu";
    ASSERT_TRUE(w.open(file.string(), h));
    for (const float dt : {0.016f, 62.0f, 3600.0f * 24, 1e30f, -1.0f}) w.frame(dt, {}, 540, 960);
  }
  const Recording r = loadRecording(file.string());
  ASSERT_EQ(r.frames.size(), 5u);
  EXPECT_EQ(r.frames[0].dt, 0.016f);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(r.frames[i].dt, Time::kMaxFrame) << i;
  EXPECT_EQ(r.frames[4].dt, 0.0f);

  // Recordings that kept the window's own times.
  for (const char* dt : {"60.5", "62", "86400", "3.4e38"}) {
    SCOPED_TRACE(dt);
    EXPECT_EQ(verdict(kHead + "{\"f\": 1, \"dt\": " + dt + "}\n"), "accepted");
  }
  for (const char* dt : {"-0.5", "3.5e38", "\"soon\"", "null"}) {
    SCOPED_TRACE(dt);
    EXPECT_NE(verdict(kHead + "{\"f\": 1, \"dt\": " + dt + "}\n")
                  .find("s.rec:2: a frame's dt is seconds from 0 to a float's largest, not"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace fl::app
