/*
 * Tests the record of scores and achievements, the queue that brings answers to the game's thread,
 * and two services built on them: one that stores its record in a folder and one that answers by a
 * chosen mode. A post is made with a callback, its answer waits in the queue, and deliver() runs
 * it, so the tests post, deliver and then look. Refused posts stay in an outbox that is sent again
 * after a later success or by activate(). A new service object on the same folder plays the part
 * of the next launch.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/DesktopGameServices.h"
#include "platform/GameRecords.h"
#include "platform/MainThreadQueue.h"
#include "platform/ScriptedGameServices.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SideBySide.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBoard = "board";

// Binary mode keeps the bytes as they are, for exact comparison. A file that can't be opened gives
// an empty string, which fromJson refuses, so a missing record still shows up as a failed check.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameRecords, LeaderboardKeepsTheTenBestOnceEachWithTheirEarliestPost) {
  GameRecords r;
  // Scores 11 and 12 are accepted although ten are already listed: each pushes out the lowest,
  // first 1 and then 2. That leaves 12 down to 3, dated 112 to 103.
  for (int s = 1; s <= 12; ++s) EXPECT_TRUE(r.addScore(kBoard, s, 100 + s));
  ASSERT_EQ(r.scores(kBoard).size(), GameRecords::kBest);
  EXPECT_EQ(r.scores(kBoard).front(), (ScoreEntry{12, 112}));
  EXPECT_EQ(r.scores(kBoard).back(), (ScoreEntry{3, 103}));
  EXPECT_FALSE(r.addScore(kBoard, 2, 500)) << "below the ten kept";
  EXPECT_FALSE(r.addScore(kBoard, 7, 900)) << "a later post of a listed score";
  EXPECT_TRUE(r.addScore(kBoard, 7, 50)) << "an earlier one moves its date back";
  // Counting down from 12 at index 0, score 7 sits at index 5. Its date went from 107 to 50, and
  // its place didn't change.
  EXPECT_EQ(r.scores(kBoard)[5], (ScoreEntry{7, 50}));
  EXPECT_TRUE(r.scores("other").empty());
}

TEST(GameRecords, AchievementProgressOnlyRises) {
  GameRecords r;
  EXPECT_EQ(r.achievement("a"), nullptr);
  EXPECT_TRUE(r.setProgress("a", 40, 10));
  EXPECT_FALSE(r.achievement("a")->unlocked());
  EXPECT_FALSE(r.setProgress("a", 20, 11));
  // Progress is capped, so 250 is stored as 100 and unlocks the achievement at time 12. The 20
  // before it was below the stored 40 and changed nothing.
  EXPECT_TRUE(r.setProgress("a", 250, 12));
  EXPECT_EQ(*r.achievement("a"), (AchievementEntry{100, 12}));
  EXPECT_TRUE(r.achievement("a")->unlocked());
  EXPECT_FALSE(r.setProgress("a", 100, 13)) << "completed once, dated once";
}

TEST(GameRecords, JsonRoundTripsAndDamageIsRefused) {
  GameRecords r;
  r.addScore(kBoard, 12, 1714550400);
  r.addScore(kBoard, 30, 1714636800);
  r.setProgress("stage20", 100, 1714550400);
  r.setProgress("stage40", 50, 1714550401);
  const auto back = GameRecords::fromJson(r.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);

  const std::string text = r.toJson();
  // Each entry is meant to be refused as a whole, with a reason written to the caller's string.
  // The texts that parse as JSON are small, so that a single broken rule decides the outcome.
  const std::pair<const char*, std::string> bad[] = {
      {"empty", ""},
      {"cut short", text.substr(0, text.size() / 2)},
      {"not an object", "[1, 2]"},
      {"another version", R"({"version": 2, "leaderboards": {}, "achievements": {}})"},
      {"no achievements", R"({"version": 1, "leaderboards": {}})"},
      {"scores out of order",
       R"({"version": 1, "leaderboards": {"b": [{"score": 1, "at": 0}, {"score": 5, "at": 0}]},
           "achievements": {}})"},
      {"a score twice",
       R"({"version": 1, "leaderboards": {"b": [{"score": 5, "at": 0}, {"score": 5, "at": 1}]},
           "achievements": {}})"},
      {"a fractional score",
       R"({"version": 1, "leaderboards": {"b": [{"score": 1.5, "at": 0}]}, "achievements": {}})"},
      {"a time before 1970",
       R"({"version": 1, "leaderboards": {}, "achievements": {"a": {"progress": 1, "at": -5}}})"},
      {"progress past complete",
       R"({"version": 1, "leaderboards": {}, "achievements": {"a": {"progress": 101, "at": 0}}})"},
      // Past INT64_MAX a hand-edited score would wrap round to a negative one.
      {"a score past 64 bits",
       R"({"version": 1, "leaderboards": {"b": [{"score": 18446744073709551615, "at": 0}]},
           "achievements": {}})"},
      {"a score one past the largest",
       R"({"version": 1, "leaderboards": {"b": [{"score": 9223372036854775808, "at": 0}]},
           "achievements": {}})"},
      {"an outbox score past 64 bits",
       R"({"version": 1, "leaderboards": {}, "achievements": {},
           "outbox": [{"leaderboard": "b", "score": 18446744073709551615}]})"},
      {"an outbox entry of neither kind",
       R"({"version": 1, "leaderboards": {}, "achievements": {}, "outbox": [{"leaderboard": "b"}]})"},
  };
  for (const auto& [what, json] : bad) {
    std::string why;
    EXPECT_FALSE(GameRecords::fromJson(json, &why)) << what;
    EXPECT_FALSE(why.empty()) << what;
  }
  // 9223372036854775807 is the largest signed 64-bit value. Together with the refused
  // 9223372036854775808 above, it pins the limit to the exact number.
  const auto largest = GameRecords::fromJson(
      R"({"version": 1, "leaderboards": {"b": [{"score": 9223372036854775807, "at": 0}]},
          "achievements": {}})");
  ASSERT_TRUE(largest) << "the largest score is still a score";
  EXPECT_EQ(largest->scores("b").front().score, INT64_MAX);

  // An entry has room for both a score and a progress; the kind tells which one counts, and the
  // other stays 0.
  const Outbox pending = {{PendingPost::Kind::Score, kBoard, 41, 0},
                          {PendingPost::Kind::Progress, "stage20", 0, 100}};
  Outbox back2;
  // The outbox travels in the same JSON as the records. The second argument would receive the
  // reason for a refusal and may be null; the third receives the outbox.
  ASSERT_TRUE(GameRecords::fromJson(r.toJson(&pending), nullptr, &back2));
  EXPECT_EQ(back2, pending);
}

TEST(MainThreadQueue, DeliversInOrderAndWhatDeliveryPostsWaitsForTheNextFrame) {
  MainThreadQueue q;
  std::vector<int> seen;
  // The callback posts another one while delivery is under way. The first deliver() must count 2
  // and leave that one pending; if it ran new arrivals too, a callback that posts itself again
  // would keep it from returning.
  q.post([&] {
    seen.push_back(1);
    q.post([&] { seen.push_back(3); });
  });
  q.post([&] { seen.push_back(2); });
  EXPECT_EQ(q.deliver(), 2u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.pending(), 1u);
  EXPECT_EQ(q.deliver(), 1u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  // An SDK's own thread posts; only the game's thread runs it.
  const auto main = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread sdk([&] { q.post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the post is in the queue before deliver() and that nothing else
  // touches ranOn while it is read.
  sdk.join();
  q.deliver();
  EXPECT_EQ(ranOn, main);
}

class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {}

  // The clock reads now whenever the service asks, so a test can move time after the service
  // exists. The warning sink is set only after construction, yet the damaged-file test expects to
  // hear of a problem with the stored file through it.
  std::unique_ptr<DesktopGameServices> make() {
    auto s = std::make_unique<DesktopGameServices>(queue, dir.string(), [this] { return now; });
    s->setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    return s;
  }

  fl::test::ScratchFolder dir{"services-test"};
  MainThreadQueue queue;
  std::int64_t now = 1714550400;
  std::vector<std::string> warnings;
};

TEST_F(DesktopServicesTest, PostsAreAnsweredNextFrameAndKeptInTheDataFolder) {
  auto s = make();
  std::vector<std::string> answers;
  // Makes a callback that notes its label and result. It holds a pointer to the label, which is
  // fine for the string literals passed here, and a reference to answers, which outlives the
  // deliver() below.
  const auto note = [&](const char* what) {
    return
        [&answers, what](bool ok) { answers.push_back(std::string(what) + (ok ? " ok" : " no")); };
  };
  s->authenticate(note("signed in"));
  s->reportScore(6, kBoard, note("score"));
  // Moves the clock between the two posts, so the score is stored with 1714550400 and the
  // achievement with 1714550460. Each date must be the time of its own post.
  now += 60;
  s->reportProgress("stage20", 100, note("achievement"));
  EXPECT_TRUE(answers.empty()) << "answers wait for the frame loop";
  queue.deliver();
  EXPECT_EQ(answers, (std::vector<std::string>{"signed in ok", "score ok", "achievement ok"}));
  EXPECT_TRUE(fs::exists(dir / DesktopGameServices::kFileName));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename(), DesktopGameServices::kFileName) << "no temporary file left";

  // The next launch reads what this one stored.
  auto next = make();
  EXPECT_EQ(next->records().scores(kBoard), (std::vector<ScoreEntry>{{6, 1714550400}}));
  ASSERT_NE(next->records().achievement("stage20"), nullptr);
  EXPECT_EQ(*next->records().achievement("stage20"), (AchievementEntry{100, 1714550460}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DesktopServicesTest, ScreensGoToThePresenterWithTheRecords) {
  auto s = make();
  s->reportScore(9, kBoard, {});
  EXPECT_FALSE(s->showLeaderboard(kBoard)) << "no presenter, nothing shown";
  int shown = 0;
  // Only the addresses matter: they identify who set the presenter. Both values are 0, and the two
  // variables still count as different owners.
  const int owner = 0, other = 0;
  s->setPresenter(&owner, [&](ServicesScreen screen, const GameRecords& r, const std::string& lb) {
    ++shown;
    if (screen == ServicesScreen::Leaderboard) {
      EXPECT_EQ(lb, kBoard);
      EXPECT_EQ(r.scores(kBoard).size(), 1u);
    }
  });
  EXPECT_TRUE(s->showLeaderboard(kBoard));
  EXPECT_TRUE(s->showAchievements());
  EXPECT_EQ(shown, 2);
  s->clearPresenter(&other);
  EXPECT_TRUE(s->hasPresenter()) << "only its owner takes a presenter away";
  s->clearPresenter(&owner);
  EXPECT_FALSE(s->hasPresenter());
}

TEST_F(DesktopServicesTest, DamagedFileIsKeptAsideAndTheRecordStartsAfresh) {
  // The unnamed stream is closed at the end of this statement, so the cut-off text is on disk
  // before the service is made.
  std::ofstream(dir / DesktopGameServices::kFileName) << R"({"version": 1, "leaderboards": {)";
  auto s = make();
  EXPECT_TRUE(s->records().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("kept as"), std::string::npos) << warnings[0];
  const fs::path kept = dir / (std::string(DesktopGameServices::kFileName) + ".corrupt");
  EXPECT_EQ(readText(kept), R"({"version": 1, "leaderboards": {)");

  bool ok = false;
  s->reportScore(3, kBoard, [&](bool a) { ok = a; });
  queue.deliver();
  EXPECT_TRUE(ok);
  // The damaged text was moved out of the way, so the post could write a whole new record under
  // the usual name.
  EXPECT_TRUE(GameRecords::fromJson(readText(dir / DesktopGameServices::kFileName)));
}

// Only a record that was read and is damaged is moved aside; one that can't
// be read at all is nobody's to move or replace.
TEST_F(DesktopServicesTest, ARecordThatCannotBeReadIsLeftAlone) {
  const fs::path file = dir / DesktopGameServices::kFileName;
  // A folder under the file's name can't be read as a file, whoever runs the test; permission bits
  // wouldn't stop root. The file inside keeps it from being empty, so a plain remove or rename
  // over it fails too.
  fs::create_directory(file);
  std::ofstream(file / "inside") << "x";
  auto s = make();
  EXPECT_TRUE(s->records().empty());
  // Starts as true, so the false below can only have come from the answer.
  bool ok = true;
  s->reportScore(3, kBoard, [&](bool a) { ok = a; });
  queue.deliver();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(fs::exists(file / "inside"));
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("left as it is"), std::string::npos) << warnings[0];
}

TEST_F(DesktopServicesTest, APostThatCannotBeStoredIsAnsweredAsAFailure) {
  // A file where the data folder should be: nothing can be written there,
  // even as root.
  std::ofstream(dir / "data") << "x";
  auto s = std::make_unique<DesktopGameServices>(queue, (dir / "data").string());
  std::vector<bool> answers;
  s->reportProgress("stage20", 100, [&](bool ok) { answers.push_back(ok); });
  s->reportScore(4, kBoard, [&](bool ok) { answers.push_back(ok); });
  queue.deliver();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  // The record in memory must not run ahead of the disk: a post answered with false isn't shown as
  // reached.
  EXPECT_EQ(s->records().achievement("stage20"), nullptr) << "only what was stored counts";
  EXPECT_EQ(readText(dir / "data"), "x");
}

// A write the folder refuses, even for root: every temporary name the write
// tries is taken by a folder.
TEST_F(DesktopServicesTest, ARefusedPostIsSentAgainAfterTheNextSuccess) {
  fs::create_directory(dir / "taken");
  auto s = make();
  // With one fixed name, every attempt to open a temporary file meets the folder "taken". Setting
  // the names to nullptr further down goes back to the service's own, and writing works again.
  s->setTemporaryNames([] { return std::string("taken"); });
  std::vector<bool> answers;
  s->reportScore(41, kBoard, [&](bool ok) { answers.push_back(ok); });
  s->reportProgress("stage20", 100, [&](bool ok) { answers.push_back(ok); });
  queue.deliver();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(s->outbox().size(), 2u);

  s->setTemporaryNames(nullptr);
  s->reportScore(7, kBoard, [&](bool ok) { answers.push_back(ok); });
  queue.deliver();  // the success, which sends the outbox again
  queue.deliver();  // the answers to those
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true})) << "retries answer nobody";
  EXPECT_TRUE(s->outbox().empty());
  auto next = make();
  // Both 41 and 7 are in the file: the refused score was stored after the one that succeeded, and
  // the order of arrival doesn't affect the ranking.
  EXPECT_EQ(next->records().scores(kBoard).size(), 2u);
  EXPECT_EQ(next->records().scores(kBoard).front().score, 41);
  ASSERT_NE(next->records().achievement("stage20"), nullptr);
  EXPECT_TRUE(next->records().achievement("stage20")->unlocked());
  EXPECT_TRUE(next->outbox().empty());
}

// A post goes to the file's outbox before it is sent; a kill before the
// answer leaves it there, and the next start sends it.
TEST_F(DesktopServicesTest, APostCutOffByAKillIsSentAtTheNextStart) {
  std::ofstream(dir / DesktopGameServices::kFileName)
      << R"({"version": 1, "leaderboards": {}, "achievements": {},
             "outbox": [{"leaderboard": "board", "score": 41},
                        {"achievement": "stage20", "progress": 100}]})";
  auto s = make();
  s->activate();
  queue.deliver();
  // An outbox entry carries no time, so the score is dated when it is sent at this start.
  EXPECT_EQ(s->records().scores(kBoard), (std::vector<ScoreEntry>{{41, now}}));
  ASSERT_NE(s->records().achievement("stage20"), nullptr);
  Outbox left;
  ASSERT_TRUE(
      GameRecords::fromJson(readText(dir / DesktopGameServices::kFileName), nullptr, &left));
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(warnings.empty());

  // What the record holds already (the game sends its best again at every
  // start) is answered at once and writes nothing.
  const std::string before = readText(dir / DesktopGameServices::kFileName);
  // Blocks every further write, so an answer of true shows that the service saw nothing new to
  // store and didn't go to the disk.
  fs::create_directory(dir / "taken");
  s->setTemporaryNames([] { return std::string("taken"); });  // any write would fail
  bool ok = false;
  s->reportScore(41, kBoard, [&](bool a) { ok = a; });
  queue.deliver();
  EXPECT_TRUE(ok);
  EXPECT_TRUE(s->outbox().empty());
  EXPECT_EQ(readText(dir / DesktopGameServices::kFileName), before);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DesktopServicesTest, TemporaryFilesOfKilledWritesAreRemovedAtStart) {
  // The child ends at once and is waited for, which gives a process id that was real but no longer
  // belongs to a running process.
  const pid_t dead = ::fork();
  // _exit leaves without running exit handlers or flushing buffers copied from the parent, so the
  // child can't repeat any of the test's output or clean-up.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string prefix = std::string(DesktopGameServices::kFileName) + ".tmp.";
  const fs::path stale = dir / (prefix + std::to_string(dead) + ".0123456789abcdef");
  const fs::path junk = dir / (prefix + "junk");
  // The parent process is certainly running and isn't this one, so its id marks a file that
  // another live writer could still be using. The name holds the writer's id between ".tmp." and
  // the random part.
  const fs::path live = dir / (prefix + std::to_string(::getppid()) + ".0123456789abcdef");
  for (const auto& p : {stale, junk, live}) std::ofstream(p) << "{";
  auto s = make();
  EXPECT_TRUE(s->records().empty());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(junk));
  EXPECT_TRUE(fs::exists(live)) << "a running writer's file is its own";
}

// Two copies of the game on one folder, started together: one posts a
// score, the other unlocks an achievement, after both have read the file.
// Whatever a copy was told was stored must be in the file at the end.
TEST_F(DesktopServicesTest, TwoCopiesOnOneFolderLoseNoPost) {
  constexpr int kRounds = 20;
  // Which copy gets ahead is up to timing, so the race is run several times, each in a fresh
  // folder.
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path sub = dir / std::to_string(round);
    fs::create_directories(sub);
    struct Copy {
      // Declared before the service, which is handed a reference to it: the queue is built first
      // and destroyed last.
      MainThreadQueue q;
      DesktopGameServices s;
      explicit Copy(const std::string& folder) : s(q, folder) {}
    };
    // The outer function prepares a copy, and the function it returns does the posting and gives
    // the exit code: 0 if the post was reported as stored, 1 if not. Splitting it there lets both
    // copies be ready before either posts.
    const auto exits = test::runSideBySide([&](int c) -> std::function<int()> {
      // Shared ownership keeps the service alive inside the returned function, and std::function
      // needs something it can copy.
      auto copy = std::make_shared<Copy>(sub.string());
      copy->s.activate();
      return [copy, c] {
        bool ok = false;
        if (c == 0)
          copy->s.reportScore(41, kBoard, [&](bool a) { ok = a; });
        else
          copy->s.reportProgress("stage20", 100, [&](bool a) { ok = a; });
        copy->q.deliver();
        return ok ? 0 : 1;
      };
    });
    bool told[2];
    for (int c = 0; c < 2; ++c) {
      ASSERT_NE(exits[c], -1) << "copy " << c << " did not exit";
      told[c] = exits[c] == 0;
    }
    const auto r = GameRecords::fromJson(readText(sub / DesktopGameServices::kFileName));
    ASSERT_TRUE(r);
    if (told[0]) {
      EXPECT_EQ(r->scores(kBoard).size(), 1u) << "the score was lost";
    }
    if (told[1]) {
      EXPECT_NE(r->achievement("stage20"), nullptr) << "the achievement was lost";
    }
    // Exactly one of the two must have been told yes. Both yes, or both no, fails the round even
    // when nothing is missing from the file.
    EXPECT_TRUE(told[0] != told[1]) << "one copy holds the folder, the other is refused";
  }
}

TEST(ScriptedServices, EachModeAnswersAsItSays) {
  struct Case {
    const char* name;
    bool signIn, post, screen;
  };
  // "fail" signs in and shows its screens but refuses posts, while "offline" refuses everything.
  const Case cases[] = {
      {"ok", true, true, true}, {"fail", true, false, true}, {"offline", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainThreadQueue q;
    ScriptedGameServices s(q, *parseServicesMode(c.name), [] { return std::int64_t(7); });
    // With a presenter in place, a screen that isn't shown is the mode's doing and not the lack of
    // someone to draw it.
    s.setPresenter(&q, [](ServicesScreen, const GameRecords&, const std::string&) {});
    std::vector<bool> got;
    s.authenticate([&](bool ok) { got.push_back(ok); });
    s.reportScore(5, kBoard, [&](bool ok) { got.push_back(ok); });
    s.reportProgress("a", 100, [&](bool ok) { got.push_back(ok); });
    q.deliver();
    EXPECT_EQ(got, (std::vector<bool>{c.signIn, c.post, c.post}));
    EXPECT_EQ(s.records().scores(kBoard).size(), c.post ? 1u : 0u);
    EXPECT_EQ(s.showLeaderboard(kBoard), c.screen);
    EXPECT_EQ(s.showAchievements(), c.screen);
    // The sign-in, two posts and two screens make five, refused ones included. The score was asked
    // for second, hence index 1.
    ASSERT_EQ(s.calls().size(), 5u);
    EXPECT_EQ(s.calls()[1].op, "score");
    EXPECT_EQ(s.calls()[1].value, 5);
  }
  EXPECT_FALSE(parseServicesMode("desktop"));
  EXPECT_FALSE(parseServicesMode("OK"));
}

// A platform that refuses a post (offline, an error) gets it again after its
// next success, and the outbox kept in the data folder carries what is still
// unconfirmed to the next start.
TEST(ScriptedServices, ARefusedPostIsSentAgainAfterTheNextSuccessOrStart) {
  const fl::test::ScratchFolder dir{"outbox"};
  MainThreadQueue q;
  {
    ScriptedGameServices s(q, ServicesMode::Fail, [] { return std::int64_t(7); });
    ASSERT_TRUE(s.keepOutboxIn(dir.string()));
    std::vector<bool> got;
    s.reportScore(41, kBoard, [&](bool ok) { got.push_back(ok); });
    s.reportProgress("stage20", 100, [&](bool ok) { got.push_back(ok); });
    q.deliver();
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    s.setMode(ServicesMode::Ok);
    s.reportScore(40, kBoard, [&](bool ok) { got.push_back(ok); });
    // The first deliver() answers the 40, and that success sends the outbox again; the second
    // brings the answers to those posts. They have no callback of their own, so got grows by one
    // only.
    q.deliver();
    q.deliver();
    EXPECT_EQ(got, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s.records().scores(kBoard).size(), 2u) << "41 went after 40 was taken";
    EXPECT_NE(s.records().achievement("stage20"), nullptr);
    EXPECT_TRUE(s.outbox().empty());

    s.setMode(ServicesMode::Offline);
    // Refused and left in the outbox. The service is then destroyed at the end of the block, so
    // the folder is the only way this score can reach the next one.
    s.reportScore(55, kBoard, nullptr);
    q.deliver();
  }
  // The next start: the platform reachable again.
  ScriptedGameServices next(q, ServicesMode::Ok, [] { return std::int64_t(8); });
  ASSERT_TRUE(next.keepOutboxIn(dir.string()));
  // Just the 55 is left: the 41 and the achievement were confirmed earlier and must not be sent
  // twice. Its date of 8 below comes from the new service's clock.
  EXPECT_EQ(next.outbox(), (Outbox{{PendingPost::Kind::Score, kBoard, 55, 0}}));
  next.activate();
  q.deliver();
  EXPECT_EQ(next.records().scores(kBoard), (std::vector<ScoreEntry>{{55, 8}}));
  EXPECT_TRUE(next.outbox().empty());
  Outbox left;
  ASSERT_TRUE(
      GameRecords::fromJson(readText(dir / DesktopGameServices::kFileName), nullptr, &left));
  EXPECT_TRUE(left.empty());
}

// A run that never reads the list of calls keeps none, however long it
// posts, and answers and records exactly as one that does.
TEST(ScriptedServices, CallsNotRememberedPileUpNowhere) {
  MainThreadQueue q;
  ScriptedGameServices s(q, ServicesMode::Ok, [] { return std::int64_t(7); });
  s.reportScore(1, kBoard, nullptr);
  s.rememberCalls(false);
  EXPECT_TRUE(s.calls().empty()) << "what was kept goes too";
  int answered = 0;
  // A true answer adds 1, so 1000 means that every post was accepted. The scores run from 0 to
  // 999, which makes 999 the best.
  for (int i = 0; i < 1000; ++i) s.reportScore(i, kBoard, [&](bool ok) { answered += ok; });
  s.reportProgress("a", 50, nullptr);
  q.deliver();
  EXPECT_TRUE(s.calls().empty());
  EXPECT_EQ(answered, 1000);
  EXPECT_EQ(s.records().scores(kBoard).front().score, 999);
  ASSERT_NE(s.records().achievement("a"), nullptr);
  s.rememberCalls(true);
  s.reportScore(5, kBoard, nullptr);
  // Remembering starts again from here: one call, and none of the thousand made in between.
  ASSERT_EQ(s.calls().size(), 1u);
  EXPECT_EQ(s.calls()[0].value, 5);
}

}  // namespace
}  // namespace fl
