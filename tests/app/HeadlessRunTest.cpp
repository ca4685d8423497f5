/*
 * Runs the game's command line in process, with the arguments a user would type, and judges each
 * run by its exit code, its error text and the files it leaves behind. A test writes its input
 * into the fixture's scratch folder, calls run(), then reads back the trace, a file of one JSON
 * object per line, and filters it by event kind. The captured output lives in the fixture and the
 * next run() replaces it, so error checks must come before another run. Replay tests record a
 * session, play it back and compare the two traces. A few checks skip the command line and call
 * the recording parser or a platform class directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/core/FolderLock.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/ScratchFolder.h"
#if FROSTLINE_HAVE_SDL
#include "platform/DesktopPlatform.h"
#endif

namespace fl::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixture content: a menu whose Play button (bottom centre) hides Logo
// and opens Panel, whose Close button undoes both.
const std::string kContent = std::string(FROSTLINE_TEST_DIR) + "/app/fixtures/content";

// GoogleTest builds a new fixture object for each test, so the scratch folder and the captured
// output start fresh and nothing passes from one test to the next.
class HeadlessRun : public ::testing::Test {
 protected:
  // The data folder exists before the first run. A test that must see whether a run creates its
  // data folder has to name another one, as the content error test does.
  void SetUp() override { fs::create_directories(dir / "data"); }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Creates the parent folders first, so a name such as "bad/scenes/menu.json" works in an empty
  // scratch folder. An existing file is overwritten. The stream is a temporary that closes at the
  // end of its statement, so the text is on disk before a following run() opens it.
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
  }
  // Takes the arguments by value because it puts the program name in front, where argv[0] belongs.
  // Returns the exit code and leaves the two output streams' text in the fixture's members.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "frostline");
    // These pointers look into the strings of args, so args must not change between this loop and
    // the call.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    // The local streams hide the members of the same name, which is why the copies below go
    // through this->.
    std::ostringstream out, err;
    const int code = runCommandLine(int(argv.size()), argv.data(), out, err);
    this->out = out.str();
    this->err = err.str();
    return code;
  }
  // A missing file gives an empty list, so callers check the size before they index. A line that
  // isn't valid JSON makes json::parse throw, which fails the test.
  std::vector<json> trace(const std::string& name) const {
    std::ifstream in(dir / name);
    std::vector<json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }
  // Returns the whole file as it is, pictures included. A missing file reads as an empty string,
  // so comparing two files this way means something once the runs that write them are known to
  // have succeeded.
  std::string text(const std::string& name) const {
    std::ifstream in(dir / name);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Keeps the trace's order, so index 0 is the earliest event of that kind. Each line must have an
  // "event" key, because operator[] on a const JSON object has no fallback for a missing one.
  static std::vector<json> events(const std::vector<json>& lines, const std::string& kind) {
    std::vector<json> out;
    for (const auto& l : lines)
      if (l["event"] == kind) out.push_back(l);
    return out;
  }

  fl::test::ScratchFolder dir{"app-test"};
  // Filled even when a run fails, so an expectation can stream err to show why the exit code was
  // wrong.
  std::string out, err;
};

// The run goes at 60 frames a second, so 90 frames last 1.5 s and take in all four script lines. A
// snapshot every 30 frames gives three: at frames 30, 60 and 90.
TEST_F(HeadlessRun, ScriptedTapsAndPressesReachTheButtonsAndShowInTheTrace) {
  write("taps.txt",
        "0.5 tap 540 1600  # the Play button, bottom centre of the mock-up\n"
        "1.0 press Close\n"
        "1.2 press Nowhere\n"
        "1.25 back\n");
  // "Missing" names no object in the scene; it is watched to see how an unknown name is reported.
  // ASSERT stops the test here on failure, since the trace read below would mean nothing.
  ASSERT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "90",
                 "--input", path("taps.txt"), "--trace", path("trace.jsonl"), "--snapshot-every",
                 "30", "--watch", "Logo", "--watch", "Title", "--watch", "Missing"}),
            0)
      << err;
  const auto lines = trace("trace.jsonl");
  ASSERT_FALSE(lines.empty());
  // The scene is announced before any input or snapshot, so a reader of the trace knows where the
  // later events happen.
  EXPECT_EQ(lines[0]["event"], "scene");
  EXPECT_EQ(lines[0]["name"], "menu");

  const auto in = events(lines, "input");
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[0]["kind"], "tap");
  EXPECT_EQ(in[0]["target"], "Play");
  EXPECT_EQ(in[0]["frame"], 30);  // the first frame whose time reaches 0.5 s
  EXPECT_EQ(in[1]["target"], "Close");
  EXPECT_EQ(in[1]["frame"], 60);
  // A press that finds no button still leaves an input event, with a null target. A script's
  // mistake therefore shows in the trace instead of vanishing.
  EXPECT_TRUE(in[2]["target"].is_null());
  EXPECT_EQ(in[3]["kind"], "back");

  const auto snaps = events(lines, "snapshot");
  ASSERT_EQ(snaps.size(), 3u);
  const json& logo = snaps[0]["watch"]["Logo"];  // frame 30: Play hid it
  // The tap arrives in frame 30 and the snapshot is of frame 30, so a snapshot shows the scene
  // after that frame's input has taken effect.
  EXPECT_EQ(logo["active"], false);
  // Position, rotation and scale are reported though the object is inactive by now. They are
  // compared as floats because the values pass through JSON text.
  EXPECT_FLOAT_EQ(logo["x"].get<float>(), 1);
  EXPECT_FLOAT_EQ(logo["y"].get<float>(), 2);
  EXPECT_FLOAT_EQ(logo["rz"].get<float>(), 30);
  EXPECT_FLOAT_EQ(logo["sy"].get<float>(), 3);
  EXPECT_TRUE(logo["text"].is_null());
  EXPECT_EQ(snaps[0]["watch"]["Title"]["text"], "FROSTLINE");
  // A watched name without an object is present with a null value, not left out.
  EXPECT_TRUE(snaps[0]["watch"]["Missing"].is_null());
  EXPECT_EQ(snaps[1]["watch"]["Logo"]["active"], true);  // Close brought it back
}

// The point is far from the bottom centre where Play sits. At 60 frames a second 0.1 s is frame 6,
// so the single snapshot, at frame 10, comes after the tap and would show Logo hidden had it hit.
TEST_F(HeadlessRun, TapOffTheButtonDoesNothing) {
  write("taps.txt", "0.1 tap 100 100\n");
  ASSERT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "10",
                 "--input", path("taps.txt"), "--trace", path("t.jsonl"), "--snapshot-every", "10",
                 "--watch", "Logo"}),
            0)
      << err;
  const auto lines = trace("t.jsonl");
  // at() throws on an empty list, so a trace without the event fails the test instead of reading
  // past the end.
  EXPECT_TRUE(events(lines, "input").at(0)["target"].is_null());
  EXPECT_EQ(events(lines, "snapshot").at(0)["watch"]["Logo"]["active"], true);
}

// Exit code 2 stands for input the program refuses, here content whose button acts on an object,
// "Gone", that the scene doesn't have. The message must name both the file and the missing object.
TEST_F(HeadlessRun, ContentErrorExitsWithTwoAndTouchesNoSettings) {
  write("bad/app.json", R"({"firstScene": "menu"})");
  write("bad/physics.json", R"({"layers": ["default"]})");
  write(
      "bad/scenes/menu.json",
      R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"deactivate": "Gone"}]}]}]})");
  // This folder doesn't exist yet, unlike the one from SetUp. That it is still absent after the
  // failed run shows that content is judged before the data folder is touched.
  const std::string data = path("fresh-data");
  EXPECT_EQ(run({"--headless", "--content", path("bad"), "--data-dir", data, "--frames", "1"}), 2);
  EXPECT_NE(err.find("scenes/menu.json"), std::string::npos) << err;
  EXPECT_NE(err.find("Gone"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(run({"--check-content", "--content", path("bad")}), 2);
  // The fixture runs, but is no content for the game: it lacks the scenes
  // the game's code opens by name.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", data, "--frames", "1"}), 0)
      << err;
  EXPECT_EQ(run({"--check-content", "--content", kContent}), 2);
  // Any name from the list of scenes opened by code would be reported the same way; the first is
  // enough, as the fixture doesn't have it.
  EXPECT_NE(
      err.find(std::string("scenes/") + game::scene_names::kOpenedByName[0] + ".json: missing"),
      std::string::npos)
      << err;
}

// Two exit codes are told apart here: 2 for a mistake in the arguments or the files they name, and
// 1 for an output file that can't be opened.
TEST_F(HeadlessRun, StartUpMistakesAreReportedBeforeAnythingRuns) {
  // The first line is valid, since a tap may leave out its coordinates. The misspelt word is on
  // the second, so the error must say "taps.txt:2:", counting from 1.
  write("taps.txt", "0.1 tap\n0.2 tapp\n");
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "5",
                 "--input", path("taps.txt")}),
            2);
  EXPECT_NE(err.find("taps.txt:2:"), std::string::npos) << err;
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "5",
                 "--scene", "nope"}),
            2);
  EXPECT_NE(err.find("nope"), std::string::npos) << err;
  // Five frames at 60 a second end after about 0.083 s, so a picture asked for at 1 s could never
  // be taken.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "5",
                 "--screenshot", "1:x.png"}),
            2);
  // The parent folders of the trace don't exist, and the run doesn't create them for the user.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "5",
                 "--trace", path("no/such/dir/t.jsonl")}),
            1);
}

TEST_F(HeadlessRun, AnythingTimedAfterTheLastFrameIsAUsageError) {
  // 3 fps for 2 s ends at 2 s; the 2 s event still lands on the last frame.
  write("on-time.txt", "0.5 tap\n2 back\n");
  write("late.txt", "0.5 tap\n# the last one\n2.5 back\n");
  // Two seconds at 3 frames a second make six steps. The three variants below differ from this
  // base by one option each, so a different result can be put down to that option.
  const std::vector<std::string> base = {
      "--headless", "--content", kContent, "--data-dir", path("data"),   "--fps",
      "3",          "--seconds", "2",      "--trace",    path("t.jsonl")};
  auto onTime = base, late = base, lateShot = base;
  onTime.insert(onTime.end(), {"--input", path("on-time.txt")});
  late.insert(late.end(), {"--input", path("late.txt")});
  // 2.1 s is just past the end of the two-second run. Pictures follow the same rule as scripted
  // input.
  lateShot.insert(lateShot.end(), {"--screenshot", "2.1:" + path("x.png")});

  ASSERT_EQ(run(onTime), 0) << err;
  const auto in = events(trace("t.jsonl"), "input");
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[1]["kind"], "back");
  // The sixth step, a third of a second run as 20 frames of 1/60 s, delivers
  // it in its first frame.
  EXPECT_EQ(in[1]["frame"], 5 * 20 + 1);

  EXPECT_EQ(run(late), 2);
  EXPECT_NE(err.find("late.txt:3:"), std::string::npos) << err;
  EXPECT_NE(err.find("after the end of the run"), std::string::npos) << err;
  EXPECT_EQ(run(lateShot), 2);
  EXPECT_NE(err.find("after the end of the run"), std::string::npos) << err;
  // The refusal comes before any frame runs, so no picture file may be there.
  EXPECT_FALSE(fs::exists(path("x.png")));
}

// /dev/full is a Linux device that opens normally and fails each write as if the disk were full.
// The failure can surface at two moments, while frames run or when the file is closed, and both
// must end in exit code 1.
TEST_F(HeadlessRun, ATraceThatCannotBeWrittenInFullFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // Small enough that every line sits in the stdio buffer until the end.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "2",
                 "--trace", "/dev/full"}),
            1);
  EXPECT_NE(err.find("trace"), std::string::npos) << err;
  EXPECT_NE(err.find("incomplete"), std::string::npos) << err;
  // Long enough that a buffer fills, and fails, while the frames still run.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "600",
                 "--trace", "/dev/full", "--snapshot-every", "1", "--watch", "Logo"}),
            1);
  EXPECT_NE(err.find("incomplete"), std::string::npos) << err;
}

// The frame rate, seed and screen size are all given explicitly here, and the replay below is
// given none of them. It can match only if it takes them from the recording. The tap's y of 1600
// is beyond the 1280 pixel height, so script coordinates are canvas units, not screen pixels.
TEST_F(HeadlessRun, ReplayOfARecordedSessionGivesTheIdenticalTrace) {
  write("taps.txt",
        "0.2 tap 540 1600\n0.3 focus-lost\n0.4 press Close\n0.5 tap 540 1600\n0.6 back\n");
  ASSERT_EQ(run({"--headless",
                 "--content",
                 kContent,
                 "--data-dir",
                 path("data"),
                 "--frames",
                 "45",
                 "--fps",
                 "50",
                 "--seed",
                 "99",
                 "--size",
                 "720x1280",
                 "--input",
                 path("taps.txt"),
                 "--record",
                 path("session.rec"),
                 "--trace",
                 path("a.jsonl"),
                 "--snapshot-every",
                 "5",
                 "--watch",
                 "Logo"}),
            0)
      << err;
  const Recording rec = loadRecording(path("session.rec"));
  EXPECT_EQ(rec.seed, 99u);
  EXPECT_EQ(rec.scene, "menu");
  EXPECT_EQ(rec.width, 720);
  // 45 frames at 50 a second last 0.9 s, long enough for the last scripted input at 0.6 s. ASSERT
  // guards the indexing below.
  ASSERT_EQ(rec.frames.size(), 45u);
  EXPECT_EQ(rec.frames[9].inputs.size(), 1u);  // 0.2 s at 50 fps is frame 10
  // 0.3 s at 50 frames a second is frame 15, which is index 14 because frames are numbered from 1
  // and the list from 0.
  ASSERT_EQ(rec.frames[14].inputs.size(), 1u);
  EXPECT_EQ(rec.frames[14].inputs[0].kind, InputEvent::Kind::FocusLost);

  // Snapshots and watched names shape the trace and aren't part of the session, so they must be
  // repeated exactly for the two files to be equal.
  ASSERT_EQ(run({"--replay", path("session.rec"), "--content", kContent, "--trace", path("b.jsonl"),
                 "--snapshot-every", "5", "--watch", "Logo"}),
            0)
      << err;
  // Makes sure the comparison below is of traces that hold all five inputs, and not of two runs
  // where nothing happened.
  EXPECT_EQ(events(trace("a.jsonl"), "input").size(), 5u);
  EXPECT_EQ(text("a.jsonl"), text("b.jsonl"));
}

// The game scene asks for its advert at the start; what comes back is the
// chosen network's answer, and a replay gets the network the session had.
TEST_F(HeadlessRun, AdvertsAnswerAsTheChosenNetworkDoesAndReplaysKeepIt) {
  // Each case lists the advert events expected within 90 frames, in order. With "none" the request
  // gets no answer. With "fail-load" the failure is followed by a second request, which fails too.
  const struct {
    const char* ads;  // null: the headless default
    std::vector<std::string> ops;
  } cases[] = {
      {nullptr, {"request", "loaded"}},
      {"none", {"request"}},
      {"fail-load", {"request", "failed", "request", "failed"}},
      {"card", {"request", "loaded"}},
  };
  for (const auto& c : cases) {
    // A null pointer can't be streamed as a name, so the default case gets a label of its own.
    SCOPED_TRACE(c.ads ? c.ads : "default");
    std::vector<std::string> args = {"--headless", "--content",  FROSTLINE_CONTENT_DIR, "--scene",
                                     "game",       "--data-dir", path("data"),          "--frames",
                                     "90",         "--trace",    path("a.jsonl"),       "--record",
                                     path("s.rec")};
    // Leaving the option off entirely is what tests the default; the recording must then name it
    // "ready".
    if (c.ads) args.insert(args.end(), {"--ads", c.ads});
    ASSERT_EQ(run(args), 0) << err;
    std::vector<std::string> ops;
    for (const auto& e : events(trace("a.jsonl"), "ad")) ops.push_back(e["op"]);
    EXPECT_EQ(ops, c.ops);
    EXPECT_EQ(loadRecording(path("s.rec")).ads, c.ads ? c.ads : "ready");
    // No advert option is passed, so the replay has to take the network from the recording.
    ASSERT_EQ(run({"--replay", path("s.rec"), "--content", FROSTLINE_CONTENT_DIR, "--trace",
                   path("b.jsonl")}),
              0)
        << err;
    EXPECT_EQ(text("a.jsonl"), text("b.jsonl"));
    // Clears whatever this case saved, so the next one starts from the same state, then restores
    // the empty folder as SetUp left it.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
  }
}

// Width and height from a PNG's IHDR chunk; {0, 0} when it isn't a PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
  // 24 bytes is the least that holds both numbers: an 8-byte signature, the chunk's 4-byte length
  // and 4-byte type, then 4 bytes each for width and height.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  // PNG stores numbers with the high byte first. A height of 480 is 00 00 01 E0, which builds up
  // as 1 * 256 + 224. Without the cast, E0 would be negative where char is signed, and the OR
  // would then fill all the higher bits.
  const auto be32 = [&](std::size_t at) {
    int v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// Both kinds of build are tested. Without SDL a picture request fails with exit code 1 and leaves
// no file, and the test ends there.
TEST_F(HeadlessRun, ScreenshotsAreWrittenAsPngsOfTheLogicalSize) {
#if !FROSTLINE_HAVE_SDL
  // A build without SDL has nothing to draw with, and says so.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "30",
                 "--screenshot", "0.25:" + path("early.png")}),
            1);
  EXPECT_NE(err.find("no SDL"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(path("early.png")));
  return;
#endif
  // At 60 frames a second the pictures fall on frames 15 and 30. The second is the last frame of
  // the run, so a picture at the very end must still be written.
  ASSERT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "30",
                 "--size", "270x480", "--screenshot", "0.25:" + path("early.png"), "--screenshot",
                 "0.5:" + path("late.png")}),
            0)
      << err;
  EXPECT_EQ(pngSize(text("early.png")), (std::pair{270, 480}));
  EXPECT_EQ(pngSize(text("late.png")), (std::pair{270, 480}));

  // The time is valid but the folder doesn't exist, so this fails as an output error with code 1,
  // not as a usage error with code 2.
  EXPECT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "30",
                 "--screenshot", "0.1:" + path("no/such/folder/x.png")}),
            1);
  EXPECT_NE(err.find("x.png"), std::string::npos) << err;
}

TEST_F(HeadlessRun, AResizedSessionReplaysTheSameWhetherDrawnOrNot) {
#if !FROSTLINE_HAVE_SDL
  GTEST_SKIP() << "drawing needs the SDL front end";
#endif
  // Recorded at 540x960, turned landscape before the tap: the tap that hits
  // Play (canvas x 340 to 740) on the portrait screen lands left of it on the
  // wide one, whose framed canvas is 1200 across (Play from 400 to 800).
  write("taps.txt", "0.2 tap 360 1600\n");
  ASSERT_EQ(run({"--headless", "--content", kContent, "--data-dir", path("data"), "--frames", "20",
                 "--input", path("taps.txt"), "--record", path("portrait.rec")}),
            0)
      << err;
  // The recording is edited as text, line by line, because a headless run has no window to resize.
  // The new size goes into frame 5, ahead of the tap, which at 0.2 s is frame 12.
  std::istringstream lines(text("portrait.rec"));
  std::string resized;
  for (std::string l; std::getline(lines, l);) {
    json j = json::parse(l);
    // The header line has no "f". Testing for it first matters, because operator[] on a non-const
    // object would insert a null "f" into the header, and that would be written out with it.
    if (j.contains("f") && j["f"] == 5) j["size"] = {960, 540};
    resized += j.dump() + "\n";
  }
  write("landscape.rec", resized);

  const std::vector<std::string> replay = {
      "--replay", path("landscape.rec"), "--content", kContent, "--snapshot-every", "5", "--watch",
      "Logo"};
  auto plain = replay, drawn = replay;
  plain.insert(plain.end(), {"--trace", path("plain.jsonl")});
  // The pictures fall on frames 3 and 15, one on each side of the change in frame 5, so they must
  // come out in different shapes.
  drawn.insert(drawn.end(),
               {"--trace", path("drawn.jsonl"), "--screenshot", "0.05:" + path("before.png"),
                "--screenshot", "0.25:" + path("after.png")});
  ASSERT_EQ(run(plain), 0) << err;
  ASSERT_EQ(run(drawn), 0) << err;
  const auto in = events(trace("plain.jsonl"), "input");
  ASSERT_EQ(in.size(), 1u);
  // Play spans 400 to 800 on the wide canvas, so a tap at 360 misses it. On the portrait canvas
  // the same tap would hit, since 340 to 740 includes 360.
  EXPECT_TRUE(in[0]["target"].is_null()) << "the tap was judged on the portrait layout";
  // Drawing may not affect the layout that input is judged on, so the drawn run's trace must equal
  // the undrawn one.
  EXPECT_EQ(text("plain.jsonl"), text("drawn.jsonl"));
  EXPECT_EQ(pngSize(text("before.png")), (std::pair{540, 960}));
  EXPECT_EQ(pngSize(text("after.png")), (std::pair{960, 540}));
}

// A ride with trails and falling snow: a frame drawn, or left undrawn, before
// the one photographed changes neither the trace nor that picture, and an
// off-screen run draws only the frames it writes.
TEST_F(HeadlessRun, DrawingIsAPureReadOfTheRun) {
#if !FROSTLINE_HAVE_SDL
  GTEST_SKIP() << "built without SDL";
#endif
  std::string taps;
  // Presses at 1, 2, 3, 4 and 5 s get the tutorial panel out of the way; the plain taps then
  // follow at 5.5, 6.2, 6.9 s and so on during the ride.
  for (int k = 1; k <= 5; ++k) taps += std::to_string(k) + " press paneltuto01\n";
  for (double t = 5.5; t < 9; t += 0.7) taps += std::to_string(t) + " tap\n";
  write("taps.txt", taps);
  // Runs the same nine seconds, with the same seed and script, and varies only the pictures taken.
  // Each ride gets its own data folder so that progress saved by one can't alter the next.
  auto ride = [&](const std::string& name, std::vector<std::string> shots) {
    fs::create_directories(dir / name);
    std::vector<std::string> args = {"--headless",
                                     "--content",
                                     FROSTLINE_CONTENT_DIR,
                                     "--scene",
                                     "game",
                                     "--seconds",
                                     "9",
                                     "--seed",
                                     "7",
                                     "--input",
                                     path("taps.txt"),
                                     "--data-dir",
                                     path(name),
                                     "--verbose",
                                     "--trace",
                                     path(name + ".jsonl")};
    for (const auto& s : shots) args.insert(args.end(), {"--screenshot", s});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // pair.
    EXPECT_EQ(run(args), 0) << err;
    // The "frames drawn:" log lines differ by design with the number of pictures, so they are
    // split off and the rest can be compared whole. --verbose is what puts log lines into the
    // trace.
    std::vector<json> kept, drawn;
    for (const auto& l : trace(name + ".jsonl")) {
      const bool count =
          l["event"] == "log" && l["message"].get<std::string>().rfind("frames drawn:", 0) == 0;
      (count ? drawn : kept).push_back(l);
    }
    return std::pair{kept, drawn};
  };
  const auto [plain, plainDrawn] = ride("plain", {});
  const auto [once, onceDrawn] = ride("once", {"8.5:" + path("once.png")});
  const auto [twice, twiceDrawn] =
      ride("twice", {"6:" + path("early.png"), "8.5:" + path("late.png")});
  // Three rides that never got going would also be equal, so this checks that something happened
  // before the comparison counts.
  ASSERT_FALSE(events(plain, "state").empty()) << "the ride never started";
  EXPECT_EQ(plain, once);
  EXPECT_EQ(plain, twice);
  EXPECT_TRUE(plainDrawn.empty());
  ASSERT_EQ(onceDrawn.size(), 1u);
  // A nine-second run has 540 frames at 60 a second, yet one picture must cost one drawn frame.
  EXPECT_EQ(onceDrawn[0]["message"], "frames drawn: 1");
  ASSERT_EQ(twiceDrawn.size(), 1u);
  EXPECT_EQ(twiceDrawn[0]["message"], "frames drawn: 2");
  const std::string a = text("once.png"), b = text("late.png");
  ASSERT_FALSE(a.empty());
  // Compared through EXPECT_TRUE so that a failure prints the message and not the bytes of two
  // pictures.
  EXPECT_TRUE(a == b) << "the picture at 8.5 s depends on the frames drawn before it";
  // The counter-check: if the 6 s and 8.5 s pictures were equal, the match above would prove
  // nothing about drawing history.
  EXPECT_FALSE(text("early.png") == b) << "nothing moved between the two pictures";
}

// A stand-in xdg-open (what SDL_OpenURL runs on Linux) that leaves a mark.
class FakeBrowser {
 public:
  explicit FakeBrowser(const fs::path& dir) : mark_(dir / "opened") {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // The script appends its first argument to the mark file, so the file's existence is the
    // signal. The quotes keep a path with spaces in one piece.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << mark_.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not outlive the change.
    const char* old = std::getenv("PATH");
    oldPath_ = old ? old : "";
    // The fake's folder goes in front, so it is found before a real xdg-open, while the rest of
    // the search path still works for the shell.
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  // The environment belongs to the whole test process, so the change is undone before later tests
  // run.
  ~FakeBrowser() { setenv("PATH", oldPath_.c_str(), 1); }
  // The browser starts detached, so give it a moment before saying it didn't.
  bool opened() const {
    // Checks up to 20 times, 50 ms apart, and stops as soon as the mark appears. A "no" therefore
    // takes a full second, while a "yes" is usually much quicker.
    for (int i = 0; i < 20 && !fs::exists(mark_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(mark_);
  }

 private:
  fs::path mark_;
  std::string oldPath_;
};

TEST_F(HeadlessRun, LinksAreTracedAndNeverOpenedWhenHeadless) {
  // Must be in place before the first run, so that a link opened by mistake would leave its mark
  // here and not start a real browser.
  FakeBrowser browser(dir);
  write("taps.txt", "0.1 press Rate\n");
  ASSERT_EQ(run({"--headless", "--content", kContent, "--scene", "links", "--data-dir",
                 path("data"), "--frames", "12", "--input", path("taps.txt"), "--trace",
                 path("t.jsonl"), "--record", path("s.rec")}),
            0)
      << err;
  auto links = events(trace("t.jsonl"), "link");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]["url"], "https://frostline.example/store");
  // The replay repeats the recorded press, so it traces the link again, and it too must open
  // nothing.
  ASSERT_EQ(run({"--replay", path("s.rec"), "--content", kContent, "--trace", path("r.jsonl")}), 0)
      << err;
  EXPECT_EQ(events(trace("r.jsonl"), "link").size(), 1u);
  EXPECT_FALSE(browser.opened()) << "a headless run or replay started a browser";

  // The platform tests and tools fall back to records the link, opens nothing.
  HeadlessPlatform headless;
  // False tells the caller that nothing was opened, though the address is still kept in links().
  EXPECT_FALSE(headless.openUrl("https://frostline.example/store"));
  EXPECT_EQ(headless.links(), std::vector<std::string>{"https://frostline.example/store"});
  EXPECT_FALSE(browser.opened());

#if FROSTLINE_HAVE_SDL
  // The same request from a windowed game does reach the browser.
  DesktopPlatform desktop;
  // This has to come last. The mark stays once made, so the checks above could no longer show that
  // the headless runs opened nothing.
  desktop.openUrl("https://frostline.example/store");
  EXPECT_TRUE(browser.opened());
#endif
}

TEST_F(HeadlessRun, SharingDrawsTheFrameAndReplacesThePictureInTheRunsCacheFolder) {
  // The two presses fall on frames 6 and 18, so each has its own frame to draw and the second
  // finds the first one's picture in place.
  write("taps.txt", "0.1 press Share\n0.3 press Share\n");
  ASSERT_EQ(run({"--headless", "--content", kContent, "--scene", "share", "--data-dir",
                 path("data"), "--frames", "30", "--size", "270x480", "--input", path("taps.txt"),
                 "--trace", path("t.jsonl")}),
            0)
      << err;
  const auto shares = events(trace("t.jsonl"), "share");
  const std::string picture = (dir / "data" / "cache" / "shared img.png").string();
#if !FROSTLINE_HAVE_SDL
  // The run itself still succeeds without SDL; the share is dropped, with no event and no file.
  EXPECT_TRUE(shares.empty()) << "nothing to draw with";
  EXPECT_FALSE(fs::exists(picture));
  return;
#endif
  ASSERT_EQ(shares.size(), 2u);
  for (const auto& s : shares) {
    // Both events must give the same path, so a share reuses one file name instead of adding a new
    // one.
    EXPECT_EQ(s["path"], picture);
    EXPECT_EQ(s["subject"], "Frostline");
    EXPECT_EQ(s["text"], "https://frostline.example/store");
  }
  EXPECT_EQ(pngSize(text("data/cache/shared img.png")), (std::pair{270, 480}));
  // One entry in the folder shows that the second picture replaced the first and that no temporary
  // file stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data" / "cache"), fs::directory_iterator()),
            1);
}

TEST_F(HeadlessRun, ScriptedServicesAnswerAsTheCommandLineSays) {
  write("taps.txt", "0.1 press Board\n");
  // The flag is the expected result of signing in. "fail" still signs in; of these three modes,
  // "offline" is the one where sign-in is refused.
  const std::pair<const char*, bool> modes[] = {{"ok", true}, {"fail", true}, {"offline", false}};
  for (const auto& [mode, signIn] : modes) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(run({"--headless", "--content", kContent, "--scene", "share", "--data-dir",
                   path("data"), "--frames", "12", "--input", path("taps.txt"), "--trace",
                   path("t.jsonl"), "--services", mode}),
              0)
        << err;
    std::vector<json> answers, shows;
    for (const auto& e : events(trace("t.jsonl"), "services")) {
      // An authenticate call leaves a request line as well as an answer line. The answer is the
      // one with an "ok" field, so the filter counts answers alone.
      if (e["op"] == "authenticate" && e.contains("ok")) answers.push_back(e);
      if (e["op"] == "show_leaderboard") shows.push_back(e);
    }
    ASSERT_EQ(answers.size(), 2u) << "the first load's sign-in and the button's";
    EXPECT_EQ(answers[0]["ok"], signIn);
    EXPECT_EQ(answers[0]["frame"], 1) << "answered at the start of the next frame";
    // The button's leaderboard request is traced in all three modes, even where the sign-in was
    // refused.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["leaderboard"], "best");
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "services.json")) << "scripted services keep no file";
  EXPECT_EQ(run({"--headless", "--content", kContent, "--frames", "1", "--services", "maybe"}), 2);
}

TEST(Recording, DamagedFilesAreRejectedWithTheirLine) {
  const std::string head =
      R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu", "size": [540, 960]})"
      "\n";
  // Each case pairs a damaged text with a piece of the message it must cause. The numbers probe
  // different limits: 1e39 fits a double but not a float, whereas 1e400 doesn't fit a double
  // either, so the JSON parser already rejects the line.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"{\"seed\": 1}\n", "not a Frostline recording"},
      {head + "{\"f\": 2, \"dt\": 0.1}\n", ":2: expected frame 1"},
      {head + "{\"f\": 1}\n", "dt"},
      {head + "{\"f\": 1, \"dt\": 0.1, \"in\": [[\"tap\", 1]]}\n", "bad input event"},
      // Beyond a float: converting them would be undefined, not infinity.
      {head + "{\"f\": 1, \"dt\": 0.1, \"in\": [[\"tap\", 1e39, 5]]}\n", "bad input event"},
      {head + "{\"f\": 1, \"dt\": 1e300}\n", ":2: a frame's dt is seconds"},
      {"{\"recording\": \"frostline\", \"format\": 1e68, \"seed\": 3, \"scene\": \"menu\"}\n",
       ":1: unknown recording format"},
      {head + "garbage\n", ":2: not a JSON object"},
      {R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu", "ads": "maybe"})"
       "\n",
       "unknown ad network"},
      // Fields of the wrong type are the line's fault, not a library's message.
      {R"({"recording": "frostline", "format": "game", "seed": 3, "scene": "menu"})"
       "\n",
       "s.rec:1: malformed"},
      {R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu", "version": 7})"
       "\n",
       "s.rec:1: malformed"},
      // Sizes the command line would refuse, and one that would wrap to 1.
      {R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu",)"
       R"( "size": [20000, 20000]})"
       "\n",
       "s.rec:1: bad size"},
      {R"({"recording": "frostline", "format": 1, "seed": 3, "scene": "menu",)"
       R"( "size": [4294967297, 960]})"
       "\n",
       "s.rec:1: bad size"},
      {head + R"({"f": 1, "dt": 0.1, "size": [8193, 960]})"
              "\n",
       ":2: bad size"},
      {head + R"({"f": 1, "dt": 0.1, "size": [15, 960]})"
              "\n",
       ":2: bad size"},
      {head + R"({"f": 1, "dt": 1e308})"
              "\n",
       ":2: a frame's dt is seconds"},
      {head + R"({"f": 1, "dt": 1e400})"
              "\n",
       ":2: not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // "s.rec" is just the label used in messages; the text is passed in directly and no file is
      // opened.
      parseRecording(c.text, "s.rec");
      // Reached when the parser didn't throw. An exception of another type isn't caught below, so
      // it fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // One good recording after the bad ones, to show that the rules above don't reject valid lines.
  // It covers inputs with and without a name and a size given on a frame.
  const Recording r = parseRecording(
      head +
      R"({"f": 1, "dt": 0.25, "in": [["press", "Ok"], ["back"], ["focus-lost"]], "size": [100, 200]})"
      "\n");
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.ads, "card") << "a session recorded before adverts had the window's";
  // 0.25 is exact in binary, so plain equality works here.
  EXPECT_EQ(r.frames[0].dt, 0.25f);
  EXPECT_EQ(r.frames[0].inputs[0].target, "Ok");
  EXPECT_EQ(r.frames[0].inputs[2].kind, InputEvent::Kind::FocusLost);
  EXPECT_EQ(r.frames[0].width, 100);
  // The edges themselves are fine.
  const Recording edges = parseRecording(head + R"({"f": 1, "dt": 60, "size": [8192, 16]})"
                                                "\n");
  // These are the last accepted values: 8192 and 16 pass, while 8193 and 15 are refused in the
  // cases above.
  EXPECT_EQ(edges.frames[0].width, 8192);
  EXPECT_EQ(edges.frames[0].height, 16);
}

// Whatever is named on the command line as a file to read is opened as a
// regular file of a bounded size, without waiting on a FIFO: anything else is
// a clear error naming it, and the run does not start.
TEST_F(HeadlessRun, SpecialAndOversizedInputFilesAreRefusedNamingThem) {
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directories(path("folder"));
  {
    std::ofstream big(path("big.txt"));
    // 16 * 1048576 + 1 = 16777217 bytes, one more than 16 MiB. The content is one long comment, so
    // the size is the reason for refusal and not the script's syntax. The inner block closes the
    // file before it is used.
    big << std::string((std::size_t(16) << 20) + 1, '#');
  }
  struct Case {
    const char* flag;
    std::string file;
    const char* says;
  };
  const Case cases[] = {
      {"--input", "/dev/zero", "not a regular file"},
      {"--input", path("fifo"), "not a regular file"},
      {"--input", path("folder"), "directory"},
      {"--input", path("big.txt"), "too large"},
      {"--input", path("missing.txt"), "does not exist"},
      {"--replay", "/dev/zero", "not a regular file"},
      {"--replay", path("fifo"), "not a regular file"},
      {"--replay", path("folder"), "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.file);
    ::alarm(20);  // a blocking open would otherwise hang the test run
    std::vector<std::string> args = {"--content",  kContent, "--data-dir",
                                     path("data"), c.flag,   c.file};
    // A scripted run needs to be told that it is headless and how long it lasts. A replay is given
    // neither.
    if (std::string(c.flag) == "--input") args.insert(args.end(), {"--headless", "--frames", "1"});
    EXPECT_EQ(run(args), 2);
    ::alarm(0);
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

// The check passes only content the game can run: every scene its code opens
// by name and every file the loader needs are there, and anything named like
// content that is not a regular file is named, never passed over.
TEST_F(HeadlessRun, CheckContentRefusesWhatTheGameWouldMissOrCannotRead) {
  const fs::path copy = dir / "content";
  // ASSERT needs a function returning void, which this lambda is. A failure leaves the lambda, not
  // the test.
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const struct {
    const char* name;
    // Damages a fresh copy of the real content in one way. The check must then name the file in
    // question and say what is wrong with it.
    std::function<void(const fs::path&)> spoil;
    const char* names;  // the file the error must name
    const char* says;
  } cases[] = {
      {"no opening", [](const fs::path& c) { fs::remove(c / "scenes/opening.json"); },
       "scenes/opening.json", "missing"},
      {"no ending", [](const fs::path& c) { fs::remove(c / "scenes/ending.json"); },
       "scenes/ending.json", "missing"},
      {"no advert card", [](const fs::path& c) { fs::remove(c / "scenes/adcard.json"); },
       "scenes/adcard.json", "missing"},
      {"no physics", [](const fs::path& c) { fs::remove(c / "physics.json"); }, "physics.json",
       "missing"},
      {"a FIFO for a scene", [&](const fs::path& c) { fifo(c / "scenes/extra.json"); },
       "scenes/extra.json", "not a regular file"},
      {"a folder for a scene",
       [](const fs::path& c) { fs::create_directory(c / "scenes/extra.json"); },
       "scenes/extra.json", "not a regular file"},
      {"a link to a device for a scene",
       [](const fs::path& c) { fs::create_symlink("/dev/urandom", c / "scenes/extra.json"); },
       "scenes/extra.json", "not a regular file"},
      {"a link to nothing for the opening",
       [](const fs::path& c) {
         fs::remove(c / "scenes/opening.json");
         // The link exists but its target doesn't. That is reported as not a regular file, and not
         // as missing, so the message points at the link itself.
         fs::create_symlink(c / "nowhere.json", c / "scenes/opening.json");
       },
       "scenes/opening.json", "not a regular file"},
      {"a FIFO for a template", [&](const fs::path& c) { fifo(c / "templates/extra.json"); },
       "templates/extra.json", "not a regular file"},
      {"a FIFO for a picture", [&](const fs::path& c) { fifo(c / "art/extra.svg"); },
       "art/extra.svg", "not a regular file"},
      {"a FIFO for a layout", [&](const fs::path& c) { fifo(c / "courses/st01/extra.txt"); },
       "courses/st01/extra.txt", "not a regular file"},
      {"a FIFO for physics",
       [&](const fs::path& c) {
         // The real file has to go first, because mkfifo fails when the name is already taken.
         fs::remove(c / "physics.json");
         fifo(c / "physics.json");
       },
       "physics.json", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting again from a full copy keeps each case to a single fault, so an error can't come
    // from the case before.
    fs::remove_all(copy);
    fs::copy(FROSTLINE_CONTENT_DIR, copy, fs::copy_options::recursive);
    c.spoil(copy);
    ::alarm(20);  // reading a FIFO would hang the test run
    EXPECT_EQ(run({"--check-content", "--content", copy.string()}), 2);
    ::alarm(0);
    // The colon and space after the name tie the message to this file, so a mere mention of it
    // elsewhere isn't enough.
    EXPECT_NE(err.find(std::string(c.names) + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

// A link in content that is not a web address stops the check, naming where.
TEST_F(HeadlessRun, ContentLinksOtherThanWebAddressesAreRefusedAtLoad) {
  const std::string copy = path("content");
  fs::copy(FROSTLINE_CONTENT_DIR, copy, fs::copy_options::recursive);
  const fs::path scene = fs::path(copy) / "scenes" / "game.json";
  const std::string original = text("content/scenes/game.json");
  // The exact text to replace. The assertion below matters because replace() with a failed find's
  // position would throw, and the test would fail without saying why.
  const std::string good = R"("otherGamesLink": "https://frostline.example/games")";
  ASSERT_NE(original.find(good), std::string::npos);
  for (const std::string bad : {"file:///etc/passwd", "--help", "javascript:alert(1)"}) {
    SCOPED_TRACE(bad);
    // Each round edits the untouched original, so the link is the one thing that differs from
    // content that passes.
    std::string edited = original;
    edited.replace(edited.find(good), good.size(), R"("otherGamesLink": ")" + bad + "\"");
    std::ofstream(scene, std::ios::trunc) << edited;
    EXPECT_EQ(run({"--check-content", "--content", copy}), 2);
    EXPECT_NE(err.find("scenes/game.json"), std::string::npos) << err;
    // The message goes down to the component and field, which lets an author find the link in a
    // large scene file.
    EXPECT_NE(err.find("GameManager.otherGamesLink"), std::string::npos) << err;
  }
  std::ofstream(scene, std::ios::trunc) << original;
  // With the original scene back the same copy passes, so the refusals above came from the links
  // alone.
  EXPECT_EQ(run({"--check-content", "--content", copy}), 0) << err;
}

// A settings file the game can't read is kept aside, and the player is told
// once, over the splash, which waits for the tap.
TEST_F(HeadlessRun, AnUnreadableSaveIsKeptAsideAndThePlayerToldOnce) {
  // A key with no value is enough to make the whole file unreadable to the game.
  write("data/settings.txt", "topstage=\n");
  // The tap is at 1 s, frame 60. With a snapshot every 30 frames, the first shows the notice
  // before the tap and the last, at frame 120, shows the scene a second after it.
  write("taps.txt", "1 tap 540 960\n");
  const std::vector<std::string> args = {"--headless",
                                         "--content",
                                         FROSTLINE_CONTENT_DIR,
                                         "--data-dir",
                                         path("data"),
                                         "--seconds",
                                         "2",
                                         "--trace",
                                         path("t.jsonl"),
                                         "--snapshot-every",
                                         "30",
                                         "--watch",
                                         "SaveNoticeText",
                                         "--watch",
                                         "SaveNoticePanel",
                                         "--input",
                                         path("taps.txt")};
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_TRUE(fs::exists(path("data/settings.txt.corrupt")));
  const auto lines = trace("t.jsonl");
  ASSERT_EQ(events(lines, "notice").size(), 1u);
  const auto shots = events(lines, "snapshot");
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[0]["watch"]["SaveNoticeText"]["text"],
            "Your saved progress could not be read. It was kept as settings.txt.corrupt; the "
            "game starts from stage 1.");
  EXPECT_EQ(shots[0]["watch"]["SaveNoticePanel"]["active"], true);
  // Game time stands still between frames 30 and 60, though the frames themselves go on.
  EXPECT_EQ(shots[1]["time"], shots[0]["time"]) << "the splash waits while it shows";
  EXPECT_EQ(shots.back()["watch"]["SaveNoticePanel"]["active"], false) << "a tap closes it";
  // About one second is left after the tap. More than half a second on the clock shows that time
  // runs again.
  EXPECT_GT(shots.back()["time"].get<double>(), 0.5) << "and the splash goes on";

  // The next start reads the fresh file the game wrote: nothing to tell.
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_TRUE(events(trace("t.jsonl"), "notice").empty());
}

// A headless run is a test or a tool: without --data-dir it neither reads
// nor writes the player's saves (here a damaged file, which a run that read
// it would set aside and tell of), and the fresh folder it used instead is
// gone at its end.
TEST_F(HeadlessRun, WithoutADataFolderTheRunLeavesThePlayersSavesAlone) {
  const fs::path xdg = dir / "xdg", tmp = dir / "tmp";
  const fs::path saves = xdg / "Frostline" / "Frostline";
  fs::create_directories(saves);
  fs::create_directories(tmp);
  std::ofstream(saves / "settings.txt") << "topstage=\n";
  // Sets an environment variable for as long as the object lives. The destructor also runs when an
  // ASSERT leaves the test early, so later tests see the old environment.
  struct Env {
    std::string name;
    // Empty means the variable wasn't set at all, which has to be restored by unsetting it and not
    // by setting an empty value.
    std::optional<std::string> old;
    Env(std::string n, const fs::path& value) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) old = v;
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~Env() { old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str()); }
  };
  // The home folder is named but not created, so its mere existence afterwards would show that
  // something was written there.
  const Env home("HOME", dir / "home"), data("XDG_DATA_HOME", xdg), tmpdir("TMPDIR", tmp);
  write("taps.txt", "1 tap 540 960\n3 tap 540 1500\n");
  ASSERT_EQ(run({"--headless", "--content", FROSTLINE_CONTENT_DIR, "--scene", "game", "--seconds",
                 "5", "--input", path("taps.txt"), "--trace", path("t.jsonl")}),
            0)
      << err;
  EXPECT_TRUE(events(trace("t.jsonl"), "notice").empty()) << "the player's file was read";
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(xdg))
    left.push_back(fs::relative(e.path(), xdg).string());
  // Each folder holds a single entry, so the walk has one possible order and the list can be
  // compared directly. An extra lock, backup or settings file would show up here.
  EXPECT_EQ(left, (std::vector<std::string>{"Frostline", "Frostline/Frostline",
                                            "Frostline/Frostline/settings.txt"}));
  EXPECT_EQ(text("xdg/Frostline/Frostline/settings.txt"), "topstage=\n");
  EXPECT_FALSE(fs::exists(dir / "home")) << "nothing written under HOME either";
  // TMPDIR points at this folder, so the run's own scratch folder is made in it and must be
  // removed by the end.
  EXPECT_TRUE(fs::is_empty(tmp)) << "the run's scratch folder is left behind";
}

// A second copy of the game started on saves another copy holds (here a
// process holding the folder as a running game does) says so over the splash,
// plays from the saved progress and writes nothing; once the other copy is
// gone the next start saves again.
TEST_F(HeadlessRun, ASecondCopyOnTheSameSavesSaysSoAndSavesNothing) {
  const std::string saved = "gamecycle=2\nstageadd=3\ntopstage=13\n";
  write("data/settings.txt", saved);
  write("taps.txt", "1 tap 540 960\n");
  // Two one-way channels: the child reports on "ready" whether it has the lock, and the parent
  // ends the child by closing "done".
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  // The holder is a separate process, as a second running copy of the game would be. It must hold
  // the lock before the run starts and keep it until the run is over.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::alarm(60);
    ::close(ready[0]);
    ::close(done[1]);
    auto lock = FolderLock::acquire(path("data"), nullptr);
    // The lock object stays in scope until the child exits, which is what keeps the folder held.
    // The byte is 1 if the lock was obtained and 0 if not.
    const char byte = lock && lock->held() ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    // Waits here until the parent closes its end and the read sees end of file. That works because
    // the child closed its own copy of the writing end. _exit then skips destructors, so the child
    // doesn't remove the scratch folder the parent still uses.
    char c;
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char held = 0;
  // Waits for the child's report. Should the child die first, the read returns 0 instead of
  // hanging, as the parent has closed its own writing end.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  const std::vector<std::string> args = {"--headless",
                                         "--content",
                                         FROSTLINE_CONTENT_DIR,
                                         "--data-dir",
                                         path("data"),
                                         "--seconds",
                                         "2",
                                         "--trace",
                                         path("t.jsonl"),
                                         "--snapshot-every",
                                         "30",
                                         "--watch",
                                         "SaveNoticeText",
                                         "--input",
                                         path("taps.txt")};
  std::vector<std::string> verbose = args;
  verbose.push_back("--verbose");
  // The code is kept and checked after the child has been released and reaped, so a failing run
  // doesn't leave the holder behind.
  const int status = run(verbose);
  ::close(done[1]);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(text("data/settings.txt"), saved) << "the other copy's saves are untouched";
  const auto lines = trace("t.jsonl");
  const auto notices = events(lines, "notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["problem"], "in use");
  const auto shots = events(lines, "snapshot");
  ASSERT_FALSE(shots.empty());
  // The words shown to the player differ from the notice about damaged saves, and the saved
  // progress is still used.
  EXPECT_NE(shots[0]["watch"]["SaveNoticeText"]["text"].get<std::string>().find("already open"),
            std::string::npos);
  int said = 0;  // the debug log, which --verbose writes to the trace too
  for (const auto& l : events(lines, "log"))
    if (l["message"].get<std::string>().find("another copy") != std::string::npos) ++said;
  EXPECT_GE(said, 1);

  // The holder is gone: this copy holds the folder now, and tells nothing.
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_TRUE(events(trace("t.jsonl"), "notice").empty());
}

// With copies of earlier damaged files already kept, the new one goes to the
// next free name, and that is the name the player is told; the older copies
// are left as they were.
TEST_F(HeadlessRun, TheNoticeNamesTheCopyActuallyWritten) {
  const std::vector<std::string> args = {"--headless",
                                         "--content",
                                         FROSTLINE_CONTENT_DIR,
                                         "--data-dir",
                                         path("data"),
                                         "--seconds",
                                         "0.2",
                                         "--trace",
                                         path("t.jsonl"),
                                         "--snapshot-every",
                                         "5",
                                         "--watch",
                                         "SaveNoticeText"};
  // The text on both sides of the file name, so that the whole sentence can be compared with the
  // name that was really used.
  const std::string before = "Your saved progress could not be read. It was kept as ";
  const std::string after = "; the game starts from stage 1.";
  // The data folder is deliberately not cleared between rounds. The first round finds ".corrupt"
  // taken and uses ".corrupt.2"; the second finds both taken and uses ".corrupt.3".
  for (const std::string kept : {"settings.txt.corrupt.2", "settings.txt.corrupt.3"}) {
    SCOPED_TRACE(kept);
    write("data/settings.txt", "topstage=\n");
    write("data/settings.txt.corrupt", "the first damaged file\n");
    ASSERT_EQ(run(args), 0) << err;
    EXPECT_EQ(text("data/settings.txt.corrupt"), "the first damaged file\n");
    // The damaged file's text has moved unchanged to the new name.
    EXPECT_EQ(text("data/" + kept), "topstage=\n");
    const auto lines = trace("t.jsonl");
    const auto notices = events(lines, "notice");
    ASSERT_EQ(notices.size(), 1u);
    // The event gives the full path, while the text for the player gives the file name alone.
    EXPECT_EQ(notices[0]["kept"], path("data/" + kept));
    const auto shots = events(lines, "snapshot");
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0]["watch"]["SaveNoticeText"]["text"], before + kept + after);
  }
}

// A recording carries the player's progress as the game read it: never bytes
// of the file (a comment, or whatever a planted link points at), and a file
// the game set aside as damaged is noted, so the replay shows the same notice.
TEST_F(HeadlessRun, ARecordingKeepsTheSettingsAsReadNeverTheFileBehindThem) {
  using Values = std::map<std::string, int, std::less<>>;
  // Each case gives the settings file to start from and what the recording should hold: no
  // settings, the parsed values, or a note that the file was damaged.
  const struct {
    const char* name;
    const char* file;  // null: no settings file
    bool link;         // settings.txt is a link to a private file of that text
    std::optional<Values> recorded;
    bool damaged;
  } cases[] = {
      {"none", nullptr, false, std::nullopt, false},
      {"progress and a comment", "# hunter2\nstageadd=3\ngamecycle=2\n", false,
       Values{{"gamecycle", 2}, {"stageadd", 3}}, false},
      {"a link to a private file", "hunter2 is the password\n", true, std::nullopt, true},
      {"a link to private settings", "hunter2=1\n", true, Values{{"hunter2", 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes settings, kept copies and links from the case before. Removing a link leaves its
    // target alone.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    if (c.file && c.link) {
      write("private.txt", c.file);
      // The private file lies outside the data folder, so its text can reach the recording only
      // through this link.
      fs::create_symlink(path("private.txt"), path("data/settings.txt"));
    } else if (c.file) {
      write("data/settings.txt", c.file);
    }
    ASSERT_EQ(run({"--headless", "--content", FROSTLINE_CONTENT_DIR, "--data-dir", path("data"),
                   "--seconds", "0.2", "--record", path("s.rec"), "--trace", path("a.jsonl")}),
              0)
        << err;
    const std::string recorded = text("s.rec");
    // The word may appear in one case: when it is itself a setting's key with a valid number. As a
    // comment or as unreadable text it must not appear.
    const bool secretRead = c.recorded && c.recorded->count("hunter2") > 0;
    // The message shows just the first 300 characters, enough to see the header without printing a
    // whole recording.
    EXPECT_EQ(recorded.find("hunter2") != std::string::npos, secretRead) << recorded.substr(0, 300);
    const Recording rec = loadRecording(path("s.rec"));
    EXPECT_EQ(rec.settings.has_value(), c.recorded.has_value());
    if (rec.settings && c.recorded) {
      // Compared after parsing, so the recording is free to order or format the values differently
      // from the file.
      EXPECT_EQ(Settings::parse(*rec.settings), c.recorded);
    }
    EXPECT_EQ(rec.settingsDamaged, c.damaged);
    ASSERT_EQ(run({"--replay", path("s.rec"), "--content", FROSTLINE_CONTENT_DIR, "--trace",
                   path("b.jsonl")}),
              0)
        << err;
    // The recorded run and its replay must agree: one notice each for a damaged file and none
    // otherwise. The replay is given no data folder, so it can know of the damage only from the
    // recording.
    EXPECT_EQ(events(trace("a.jsonl"), "notice").size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(events(trace("b.jsonl"), "notice").size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(events(trace("a.jsonl"), "setting").size(),
              events(trace("b.jsonl"), "setting").size());
  }
}

}  // namespace
}  // namespace fl::app
