#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SideBySide.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int, std::less<>>;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeBytes(const fs::path& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}

bool runningAsRoot() {
  return ::geteuid() == 0;
}

/// A fresh folder per test, and the engine's trace captured in memory so the
/// test reads both the "setting" events and the log lines.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setVerbose(true);  // warnings are log lines
    engine.setLogToStderr(false);
  }
  void TearDown() override {
    // Undo any chmod so the scratch folder can go.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  }

  std::vector<nlohmann::json> events(const std::string& kind) { return trace.events(kind); }
  int warningsMentioning(const std::string& text) {
    int n = 0;
    for (const auto& e : events("log")) {
      const std::string m = e["message"];
      if (m.find("warning") != std::string::npos && m.find(text) != std::string::npos) ++n;
    }
    return n;
  }
  fs::path file() const { return fs::path(dir) / Settings::kFileName; }

  Engine engine;
  Settings& settings = engine.settings();
  fl::test::ScratchFolder scratch{"settings"};
  std::string dir = scratch.string();
  test::TraceCapture trace{engine.trace()};
};

TEST_F(SettingsTest, NoFileMeansDefaultsAndNothingIsWrittenUntilASet) {
  EXPECT_TRUE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 7), 7);
  EXPECT_FALSE(settings.hasKey("topstage"));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(events("log").empty());
}

TEST_F(SettingsTest, ValuesRoundTripThroughTheFileIntoANewInstance) {
  // Keys that would break a naive key=value line must come back unchanged.
  const Values written = {
      {"topstage", 12},    {"gamecycle", -3},   {"min", INT_MIN},  {"max", INT_MAX},
      {"a=b", 1},          {"line\nbreak", 2},  {" padded ", 3},   {"%41", 4},
      {"#notacomment", 5}, {"tab\tand\rcr", 6}, {"shared img", 7}, {"caf\xc3\xa9", 8},
  };
  ASSERT_TRUE(settings.open(dir));
  for (const auto& [k, v] : written) settings.setInt(k, v);
  settings.setInt("topstage", 13);  // overwrite keeps one entry

  Engine other;
  other.setLogToStderr(false);
  ASSERT_TRUE(other.settings().open(dir));
  for (const auto& [k, v] : written) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(other.settings().hasKey(k));
    EXPECT_EQ(other.settings().getInt(k, 999), k == "topstage" ? 13 : v);
  }
  const auto parsed = Settings::parse(readBytes(file()));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size(), written.size());
  // Plain keys stay readable by a person looking at the file.
  EXPECT_NE(readBytes(file()).find("\ntopstage=13\n"), std::string::npos);
}

TEST_F(SettingsTest, BeforeOpenValuesLiveInMemoryOnly) {
  settings.setInt("tuto", 1);
  EXPECT_EQ(settings.getInt("tuto", 0), 1);
  EXPECT_TRUE(settings.lastWriteOk());
  EXPECT_TRUE(fs::is_empty(dir));
  // open() replaces memory with what the folder holds.
  ASSERT_TRUE(settings.open(dir));
  EXPECT_FALSE(settings.hasKey("tuto"));
}

TEST_F(SettingsTest, EmptyKeyIsRefused) {
  ASSERT_TRUE(settings.open(dir));
  settings.setInt("", 5);
  EXPECT_FALSE(settings.hasKey(""));
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(warningsMentioning("empty key"), 1);
}

TEST(SettingsParse, AcceptsWhatTheWriterAndAPersonWouldWrite) {
  const struct {
    const char* text;
    Values want;
  } cases[] = {
      {"", {}},
      {"# comment\n\na=1\n", {{"a", 1}}},
      {"  a = -3 \r\n", {{"a", -3}}},
      {"%3D=2\n%25%0A=3\n", {{"=", 2}, {"%\n", 3}}},
      {"a=1\na=2\n", {{"a", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = Settings::parse(c.text);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
  }
}

TEST(SettingsParse, RejectsMalformedAndCutFiles) {
  const char* cases[] = {
      "topstage=\n",
      "=5\n",
      "topstage\n",
      "a=1x\n",
      "a=99999999999\n",
      "a=1.5\n",
      "a=+1\n",
      "a%2=1\n",
      "a%zz=1\n",
      "a=1\nb=2",
      "a=1\n\x01\n",
      "a b c\n",
      "\xff\xfe\x00garbage",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Settings::parse(text));
  }
}

TEST_F(SettingsTest, CorruptFileIsKeptAsideAndTheGameStartsOnDefaults) {
  const std::string bad = "topstage=4\ngamecycle=\x01\x02 oops\n";
  writeBytes(file(), bad);

  EXPECT_FALSE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 1), 1);
  EXPECT_EQ(readBytes(fs::path(dir) / "settings.txt.corrupt"), bad);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(warningsMentioning("settings.txt.corrupt"), 1);

  // Writing afterwards starts a good file and leaves the kept copy alone.
  settings.setInt("topstage", 9);
  EXPECT_EQ(readBytes(fs::path(dir) / "settings.txt.corrupt"), bad);

  // A second bad file doesn't replace the first kept copy.
  writeBytes(file(), "second=bad=file");
  Engine other;
  other.setLogToStderr(false);
  EXPECT_FALSE(other.settings().open(dir));
  EXPECT_EQ(readBytes(fs::path(dir) / "settings.txt.corrupt"), bad);
  EXPECT_EQ(readBytes(fs::path(dir) / "settings.txt.corrupt.2"), "second=bad=file");
}

TEST_F(SettingsTest, AFolderInTheFilesPlaceIsLeftAlone) {
  fs::create_directory(file());
  writeBytes(file() / "inside", "x");

  EXPECT_FALSE(settings.open(dir));
  EXPECT_TRUE(fs::exists(file() / "inside"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "settings.txt.corrupt"));
  EXPECT_TRUE(settings.keptAs().empty());
  EXPECT_EQ(warningsMentioning("not a regular file"), 1);
  settings.setInt("rate", 1);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(settings.getInt("rate", 0), 1);
}

TEST_F(SettingsTest, BadFileThatCannotBeKeptAsideIsNeverOverwritten) {
  if (runningAsRoot()) GTEST_SKIP() << "root ignores the read-only folder";
  const std::string bad = "not settings";
  writeBytes(file(), bad);
  fs::permissions(dir, fs::perms(0555));

  EXPECT_FALSE(settings.open(dir));
  settings.setInt("topstage", 3);
  EXPECT_EQ(settings.getInt("topstage", 0), 3);
  EXPECT_FALSE(settings.lastWriteOk());
  fs::permissions(dir, fs::perms(0755));
  // Even once the folder is writable again, this run keeps its hands off.
  settings.setInt("topstage", 4);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_EQ(readBytes(file()), bad);
  EXPECT_GE(warningsMentioning("could not be kept aside"), 1);
}

// The same promise where root can't get round it: every name a bad file
// could be kept under is taken already.
TEST_F(SettingsTest, BadFileWithNowhereToBeKeptIsNeverOverwritten) {
  const std::string bad = "not settings";
  writeBytes(file(), bad);
  writeBytes(file().string() + ".corrupt", "older");
  for (int n = 2; n < 1000; ++n)
    writeBytes(file().string() + ".corrupt." + std::to_string(n), "older");

  EXPECT_FALSE(settings.open(dir));
  settings.setInt("topstage", 3);
  EXPECT_EQ(settings.getInt("topstage", 0), 3);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_EQ(readBytes(file()), bad);
  EXPECT_EQ(readBytes(file().string() + ".corrupt.999"), "older");
  EXPECT_GE(warningsMentioning("could not be kept aside"), 1);
}

// Ways a write can fail that also fail for root. Each breaks the folder after
// a first good write, and optionally repairs it.
struct WriteFailure {
  const char* name;
  std::function<std::string(const std::string& dir)> folder;  // what open() gets
  std::function<void(const std::string& folder)> breakIt;
  std::function<void(const std::string& folder)> repair;  // null: stays broken
};

TEST_F(SettingsTest, FailedWriteKeepsTheValueInMemoryAndTheGameGoesOn) {
  const WriteFailure cases[] = {
      {"folder below a regular file",
       [](const std::string& d) {
         writeBytes(fs::path(d) / "plain", "x");
         return d + "/plain/data";
       },
       [](const std::string&) {}, nullptr},
      {"a folder in the file's place", [](const std::string& d) { return d + "/data"; },
       [](const std::string& f) {
         fs::remove(fs::path(f) / Settings::kFileName);
         fs::create_directories(fs::path(f) / Settings::kFileName / "blocker");
       },
       [](const std::string& f) { fs::remove_all(fs::path(f) / Settings::kFileName); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.setLogToStderr(false);
    Settings& s = e.settings();
    const std::string folder = c.folder(dir);
    s.open(folder);
    s.setInt("before", 1);
    c.breakIt(folder);

    s.setInt("stageclear", 5);
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.getInt("stageclear", 0), 5);
    s.setInt("stageclear", 6);  // still answers from memory
    EXPECT_EQ(s.getInt("stageclear", 0), 6);
    // No temporary file is left lying around by the failed attempts.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos);

    if (!c.repair) continue;
    c.repair(folder);
    s.setInt("after", 2);
    ASSERT_TRUE(s.lastWriteOk());
    const auto stored = Settings::parse(readBytes(fs::path(folder) / Settings::kFileName));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (Values{{"after", 2}, {"before", 1}, {"stageclear", 6}}));
  }
}

TEST_F(SettingsTest, FailedWriteIsLogged) {
  writeBytes(fs::path(dir) / "plain", "x");
  settings.open(dir + "/plain/data");
  settings.setInt("topstage", 2);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_GE(warningsMentioning("value stays in memory"), 1);
}

TEST_F(SettingsTest, ReadOnlyFolderKeepsTheValueInMemory) {
  if (runningAsRoot()) GTEST_SKIP() << "root writes into a 0555 folder";
  ASSERT_TRUE(settings.open(dir));
  settings.setInt("topstage", 1);
  fs::permissions(dir, fs::perms(0555));
  settings.setInt("topstage", 2);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_EQ(settings.getInt("topstage", 0), 2);
  EXPECT_EQ(Settings::parse(readBytes(file()))->at("topstage"), 1);
  EXPECT_GE(warningsMentioning("value stays in memory"), 1);
}

TEST_F(SettingsTest, EveryWriteIsTracedWhetherStoredOrNot) {
  settings.setInt("memory", 1);  // not open yet
  ASSERT_TRUE(settings.open(dir));
  settings.setInt("topstage", 20);
  settings.setInt("topstage", 20);  // same value: still a write the game made
  writeBytes(fs::path(dir) / "plain", "x");
  settings.open(dir + "/plain/data");
  settings.setInt("failed", -1);

  const auto ev = events("setting");
  ASSERT_EQ(ev.size(), 4u);
  const std::pair<const char*, int> want[] = {
      {"memory", 1}, {"topstage", 20}, {"topstage", 20}, {"failed", -1}};
  for (std::size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i]["key"], want[i].first);
    EXPECT_EQ(ev[i]["value"], want[i].second);
  }
}

TEST_F(SettingsTest, StaleTemporaryFilesAreRemovedOnOpenAndNeverRead) {
  writeBytes(file(), "topstage=5\n");
  // A temp file of a writer that has died, cut mid-line.
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const fs::path stale = fs::path(dir) / ("settings.txt.tmp." + std::to_string(dead));
  const fs::path junk = fs::path(dir) / "settings.txt.tmp.junk";
  writeBytes(stale, "topstage=9");
  writeBytes(junk, "x");
  // A temp file of a writer that is still running (this process's parent)
  // belongs to that writer.
  const fs::path live = fs::path(dir) / ("settings.txt.tmp." + std::to_string(::getppid()));
  writeBytes(live, "topstage=7\n");

  ASSERT_TRUE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 0), 5);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(junk));
  EXPECT_TRUE(fs::exists(live));
}

TEST(SettingsDataDir, FollowsThePreferencePathConvention) {
  const fl::test::ScratchFolder scratch{"datadir"};
  const std::string root = scratch.string();
  const auto saved = [](const char* n) -> std::optional<std::string> {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");

  const struct {
    const char* xdg;  // null: unset
    std::string want;
  } cases[] = {
      {"/xdg", root + "/xdg/Frostline/Frostline/"},
      {"", root + "/home/.local/share/Frostline/Frostline/"},
      {nullptr, root + "/home/.local/share/Frostline/Frostline/"},
  };
  ::setenv("HOME", (root + "/home").c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", *c.xdg ? (root + c.xdg).c_str() : "", 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::defaultDataDir(), c.want);
    EXPECT_TRUE(fs::is_directory(c.want));
  }

  const auto restore = [](const char* n, const std::optional<std::string>& v) {
    if (v)
      ::setenv(n, v->c_str(), 1);
    else
      ::unsetenv(n);
  };
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

// A child process writes in a tight loop and is killed with SIGKILL after a
// random short delay, many times over. Each write stores every key, and the
// child sets the keys one by one to the next value, so any file a reader can
// see holds k0..kj at v and the rest at v - 1. A torn or mixed file breaks
// that pattern or fails to parse.
TEST_F(SettingsTest, SurvivesBeingKilledAtAnyMoment) {
  constexpr int kKeys = 16;
  const auto key = [](int i) { return "k" + std::to_string(100 + i); };
  ASSERT_TRUE(settings.open(dir));
  for (int i = 0; i < kKeys; ++i) settings.setInt(key(i), 0);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(500, 12000);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int previous = 0;
  int rounds = 0;
  int roundsThatWrote = 0;
  std::string lastText = readBytes(file());
  while (rounds < 80 && std::chrono::steady_clock::now() < deadline) {
    ++rounds;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(10);  // never outlive a parent that failed to kill
      Engine child;
      child.setLogToStderr(false);
      Settings& s = child.settings();
      s.open(dir);
      // Finish the pass the previous child was killed in, then go on.
      int v = s.getInt(key(0), 0);
      for (int i = 0; i < kKeys; ++i)
        if (s.getInt(key(i), 0) < v) s.setInt(key(i), v);
      for (++v;; ++v)
        for (int i = 0; i < kKeys; ++i) s.setInt(key(i), v);
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";

    const std::string text = readBytes(file());
    const auto values = Settings::parse(text);
    ASSERT_TRUE(values) << "round " << rounds << " left:\n" << text;
    ASSERT_EQ(values->size(), static_cast<std::size_t>(kKeys));
    const int first = values->at(key(0));
    for (int i = 1; i < kKeys; ++i) {
      const int v = values->at(key(i));
      ASSERT_TRUE(v == first || v == first - 1) << key(i) << "=" << v << " with k100=" << first;
      ASSERT_LE(v, values->at(key(i - 1)));
    }
    ASSERT_GE(first, previous);
    previous = first;
    if (text != lastText) ++roundsThatWrote;
    lastText = text;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir) / "settings.txt.corrupt"));
  // Guards against a test that passes because the child never got to write.
  EXPECT_GE(roundsThatWrote, rounds / 4) << rounds << " rounds";

  Engine reader;
  reader.setLogToStderr(false);
  EXPECT_TRUE(reader.settings().open(dir));
  EXPECT_EQ(reader.settings().getInt(key(0), -1), previous);
}

// Files no game wrote, put where the settings are: never read whole, never
// waited on, never moved aside and never written through. The game runs on
// defaults with a warning, and keeps what it sets in memory.
TEST_F(SettingsTest, SpecialAndOversizedFilesAreLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* warning;
  };
  const Case cases[] = {
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to a FIFO",
       [](const fs::path& p) {
         const fs::path fifo = p.parent_path() / "fifo";
         ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         fs::create_symlink(fifo, p);
       },
       "not a regular file"},
      {"one byte over 1 MiB",
       [](const fs::path& p) {
         writeBytes(p, "#" + std::string(std::size_t(1) << 20, 'x') + "\n");
       },
       "too large"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path sub = fs::path(dir) / std::to_string(n++);
    fs::create_directories(sub);
    const fs::path f = sub / Settings::kFileName;
    c.plant(f);
    struct stat before {};
    ASSERT_EQ(::lstat(f.c_str(), &before), 0);
    const int warned = warningsMentioning(c.warning);

    ::alarm(20);  // a blocking open would otherwise hang the test run
    EXPECT_FALSE(settings.open(sub.string()));
    ::alarm(0);
    EXPECT_EQ(warningsMentioning(c.warning), warned + 1);
    EXPECT_TRUE(settings.keptAs().empty());
    settings.setInt("topstage", 5);
    EXPECT_FALSE(settings.lastWriteOk());
    EXPECT_EQ(settings.getInt("topstage", 1), 5) << "held in memory";

    struct stat after {};
    ASSERT_EQ(::lstat(f.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(sub / "settings.txt.corrupt"));
  }
}

// The neighbours that are fine: a file of exactly the limit, and a link to a
// real settings file (read through; a write replaces the link, not its target).
TEST_F(SettingsTest, AFileAtTheLimitAndALinkToASettingsFileAreRead) {
  const std::string line = "topstage=7\n";
  writeBytes(file(),
             line + "#" + std::string((std::size_t(1) << 20) - line.size() - 2, 'x') + "\n");
  ASSERT_EQ(fs::file_size(file()), std::size_t(1) << 20);
  EXPECT_TRUE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 1), 7);

  const fs::path elsewhere = fs::path(dir) / "elsewhere.txt";
  writeBytes(elsewhere, "topstage=9\n");
  fs::remove(file());
  fs::create_symlink(elsewhere, file());
  EXPECT_TRUE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 1), 9);
  settings.setInt("rate", 1);
  EXPECT_TRUE(settings.lastWriteOk());
  EXPECT_FALSE(fs::is_symlink(file()));
  EXPECT_EQ(readBytes(elsewhere), "topstage=9\n");
}

// Another user of a shared data folder plants a link under the name the next
// write will use. The write never opens it: it takes another fresh name.
TEST_F(SettingsTest, ATemporaryNamePlantedAsALinkIsNeverWrittenThrough) {
  const fs::path victim = fs::path(dir) / "victim";
  writeBytes(victim, "precious\n");
  ASSERT_TRUE(settings.open(dir));
  const std::string planted = "settings.txt.tmp." + std::to_string(::getpid()) + ".planted";
  fs::create_symlink(victim, fs::path(dir) / planted);
  // The predictable name of before, too.
  const std::string old = "settings.txt.tmp." + std::to_string(::getpid());
  fs::create_symlink(victim, fs::path(dir) / old);

  std::vector<std::string> names = {planted, "settings.txt.tmp.fresh"};
  std::size_t next = 0;
  settings.setTemporaryNames([&] { return names[std::min(next++, names.size() - 1)]; });
  settings.setInt("rate", 1);
  EXPECT_TRUE(settings.lastWriteOk());
  EXPECT_EQ(next, 2u) << "the planted name was refused, the fresh one used";
  EXPECT_EQ(readBytes(victim), "precious\n");
  EXPECT_TRUE(fs::is_symlink(fs::path(dir) / planted)) << "left as it was";
  EXPECT_FALSE(fs::exists(fs::path(dir) / "settings.txt.tmp.fresh")) << "renamed into place";
  EXPECT_EQ(Settings::parse(readBytes(file()))->at("rate"), 1);

  // Every name it tries taken: the write fails, and still writes nothing through.
  settings.setTemporaryNames([&] { return planted; });
  settings.setInt("rate", 2);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_EQ(readBytes(victim), "precious\n");
  EXPECT_EQ(Settings::parse(readBytes(file()))->at("rate"), 1);
  EXPECT_EQ(settings.getInt("rate", 0), 2);

  // The random names: the old predictable one is never touched.
  settings.setTemporaryNames(nullptr);
  settings.setInt("rate", 3);
  EXPECT_TRUE(settings.lastWriteOk());
  EXPECT_EQ(readBytes(victim), "precious\n");
  EXPECT_EQ(Settings::parse(readBytes(file()))->at("rate"), 3);
}

// What a file that can't be read at all looks like to the game: the player's
// whole progress may be behind it (a wrong owner, a failing disk), so it is
// never moved aside or written over, and the player is told. The injected
// readers fail as a user without permission sees it, which root never does.
TEST_F(SettingsTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  const auto failing = [](int err) {
    return [err](const std::string&, std::size_t, std::string& out, std::string& why) {
      out.clear();
      why = std::string("cannot open it: ") + std::strerror(err);
      return FileRead::Failed;
    };
  };
  struct Case {
    const char* what;
    Settings::Reader reader;  // null: the real reader, on a file of mode 000
    const char* warning;
  };
  const Case cases[] = {
      {"no permission", failing(EACCES), "Permission denied"},
      {"an I/O error", failing(EIO), "Input/output error"},
      {"mode 000", nullptr, "Permission denied"},
  };
  const std::string saved = "gamecycle=4\nstageadd=7\ntopstage=37\n";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.reader && runningAsRoot()) continue;  // root reads a 000 file
    const fs::path sub = fs::path(dir) / std::to_string(n++);
    fs::create_directories(sub);
    const fs::path f = sub / Settings::kFileName;
    writeBytes(f, saved);
    if (!c.reader) fs::permissions(f, fs::perms::none);
    Engine e;
    e.setVerbose(true);
    e.setLogToStderr(false);
    test::TraceCapture capture{e.trace()};
    Settings& s = e.settings();
    s.setReader(c.reader);

    EXPECT_FALSE(s.open(sub.string()));
    EXPECT_EQ(s.problem(), SaveProblem::Unreadable);
    EXPECT_FALSE(s.saving());
    EXPECT_TRUE(s.keptAs().empty()) << "not a damaged file: nothing to name to the player";
    EXPECT_EQ(s.getInt("topstage", 1), 1) << "the run goes on from defaults";
    {
      Settings::Batch b(s);
      s.setInt("gamecycle", 1);
      s.setInt("stageadd", 2);
    }
    s.setInt("topstage", 2);
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.getInt("stageadd", 1), 2) << "held in memory";

    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(f), saved);
    EXPECT_FALSE(fs::exists(f.string() + ".corrupt"));
    int said = 0;
    for (const auto& ev : capture.events("log")) {
      const std::string m = ev["message"];
      if (m.find("left as it is") != std::string::npos && m.find(c.warning) != std::string::npos)
        ++said;
    }
    EXPECT_EQ(said, 1);
  }
}

// The first copy of the game holds the folder; a second copy started on it
// reads the saves but writes nothing, so neither copy's change is lost to
// the other's stale copy. Both copies open the folder before either writes
// (the pipes hold them), the interleaving that lost an update every time.
TEST_F(SettingsTest, TwoCopiesOnOneFolderLoseNoUpdate) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path sub = fs::path(dir) / std::to_string(round);
    fs::create_directories(sub);
    writeBytes(sub / Settings::kFileName, "topstage=5\n");
    const char* keys[2] = {"topstage", "ach01"};
    const auto exits = test::runSideBySide([&](int c) -> std::function<int()> {
      auto child = std::make_shared<Engine>();
      child->setLogToStderr(false);
      Settings& s = child->settings();
      s.open(sub.string());
      const bool saving = s.saving();
      const bool told = saving || s.problem() == SaveProblem::InUse;
      return [child, saving, told, key = keys[c], c] {
        Settings& s = child->settings();
        s.setInt(key, c == 0 ? 41 : 1);
        // 0: stored; 1: said it stores nothing; 2: neither, a broken promise.
        return s.lastWriteOk() ? 0 : (!saving && told) ? 1 : 2;
      };
    });
    for (int c = 0; c < 2; ++c) ASSERT_NE(exits[c], -1) << "copy " << c << " did not exit";
    const auto v = Settings::parse(readBytes(sub / Settings::kFileName));
    ASSERT_TRUE(v);
    int stored = 0;
    for (int c = 0; c < 2; ++c) {
      ASSERT_NE(exits[c], 2) << keys[c] << " was neither stored nor refused";
      if (exits[c] != 0) continue;
      ++stored;
      EXPECT_EQ(v->count(keys[c]) ? v->at(keys[c]) : -1, c == 0 ? 41 : 1)
          << keys[c] << " was stored, then lost to the other copy's write";
    }
    EXPECT_EQ(stored, 1) << "one copy holds the folder, the other one says it is held";
  }
}

// Repeats can only come from a hand edit or another program: the last
// value of each stands, and the file is written again once, clean.
TEST_F(SettingsTest, RepeatedKeysReadAsTheLastAndTheFileIsRewrittenOnce) {
  writeBytes(file(), "topstage=3\nrate=1\ntopstage=9\n# note\nrate=0\ntopstage=12\n");
  ASSERT_TRUE(settings.open(dir));
  EXPECT_EQ(settings.getInt("topstage", 1), 12);
  EXPECT_EQ(settings.getInt("rate", 1), 0);
  EXPECT_EQ(readBytes(file()), Settings::serialize({{"rate", 0}, {"topstage", 12}}));
  EXPECT_EQ(warningsMentioning("more than once"), 1);

  Engine again;
  again.setVerbose(true);
  again.setLogToStderr(false);
  test::TraceCapture second{again.trace()};
  ASSERT_TRUE(again.settings().open(dir));
  EXPECT_TRUE(second.events("log").empty()) << "a clean file says nothing";
}

// The reader refuses a file over 1 MiB, so a write that made one would lose
// every value at the next start. Keys are bounded in length and number, and
// a file that would still come out too large (a hand-made one full of bytes
// the writer escapes) is not written at all.
TEST_F(SettingsTest, TheWriterNeverWritesWhatTheReaderRefuses) {
  ASSERT_TRUE(settings.open(dir));
  settings.setInt(std::string(Settings::kMaxKeyBytes, 'k'), 1);
  EXPECT_TRUE(settings.lastWriteOk());
  settings.setInt(std::string(Settings::kMaxKeyBytes + 1, 'k'), 2);
  EXPECT_FALSE(settings.hasKey(std::string(Settings::kMaxKeyBytes + 1, 'k')));
  EXPECT_EQ(warningsMentioning("refused a key of"), 1);
  {
    Settings::Batch fill(settings);
    for (std::size_t i = 1; i < Settings::kMaxKeys; ++i)
      settings.setInt("key" + std::to_string(i), 1);
    settings.setInt("onetoomany", 1);
  }
  EXPECT_FALSE(settings.hasKey("onetoomany"));
  EXPECT_EQ(warningsMentioning("keys are kept already"), 1);
  settings.setInt("key1", 5);  // a key already kept still changes
  EXPECT_EQ(Settings::parse(readBytes(file()))->at("key1"), 5);

  // Keys of spaces read as they stand but are written as %20, three times
  // their size: a file under the limit that would be written over it.
  std::string big;
  for (int i = 0; big.size() < (std::size_t(1) << 20) - 200; ++i)
    big += "k" + std::string(50, ' ') + std::to_string(i) + "=1\n";
  big += "topstage=4\n";
  writeBytes(file(), big);
  ASSERT_TRUE(settings.open(dir));
  settings.setInt("topstage", 5);
  EXPECT_FALSE(settings.lastWriteOk());
  EXPECT_EQ(settings.getInt("topstage", 1), 5) << "held in memory";
  EXPECT_EQ(warningsMentioning("over the"), 1);
  EXPECT_EQ(readBytes(file()), big);
  Engine next;
  next.setLogToStderr(false);
  ASSERT_TRUE(next.settings().open(dir)) << "the next start still reads it";
  EXPECT_EQ(next.settings().getInt("topstage", 1), 4);
}

// A value outside its key's range is read as missing; the file keeps it.
TEST_F(SettingsTest, ValuesOutsideTheirRangeReadAsTheDefault) {
  const std::string text = "gamecycle=2147483647\nsound=1\nstageadd=-2147483648\ntopstage=11\n";
  writeBytes(file(), text);
  ASSERT_TRUE(settings.open(dir));
  struct Case {
    const char* key;
    int def, lo, hi, expected;
  };
  const Case cases[] = {
      {"gamecycle", 1, 1, 11, 1}, {"sound", 0, 0, 1, 1},     {"stageadd", 1, 1, 11, 1},
      {"topstage", 1, 1, 11, 11}, {"topstage", 1, 1, 10, 1}, {"missing", 4, 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(settings.getInt(c.key, c.def, c.lo, c.hi), c.expected);
  }
  EXPECT_EQ(warningsMentioning("outside"), 3);
  EXPECT_EQ(readBytes(file()), text) << "reading changes nothing";
}

}  // namespace
}  // namespace fl
