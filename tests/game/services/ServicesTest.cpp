/*
 * Tests the game's side of the platform services: leaderboard and achievement reports, the panel
 * that shows them, and sharing a screenshot. ServicesRig installs a headless platform with
 * scripted services, so a call made by the game is recorded at once while its answer waits for the
 * start of the next frame. Most tests therefore act, look at the recorded calls, step a frame and
 * then look at the stored flags or the trace. ShareRig adds a fake screen and a recording share
 * sheet to the same rig. The platform is global, so each test that sets one also takes it away
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/services/GameServiceIds.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ServicesPanel.h"
#include "game/services/SharePanel.h"
#include "game/services/ShareScreenshot.h"
#include "platform/HeadlessPlatform.h"
#include "platform/ScriptedGameServices.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
// Milestone k, counted from 1, has the identifier kIds[k - 1] and the stored flag "ach0k".
const char* const kIds[] = {"ach20", "ach40", "ach60", "ach80", "ach99"};

/// Records every share request the game makes.
class RecordingSheet : public ShareSheet {
 public:
  std::vector<ShareRequest> shown;
  bool show(const ShareRequest& r) override {
    shown.push_back(r);
    return true;
  }
};

// An engine with a headless platform whose game services answer as a test
// says and whose answers are delivered at the start of each frame, as the
// frame loop delivers them.
struct ServicesRig {
  // Declared first so that it is destroyed last, after the trace capture that was attached to it.
  Engine engine;
  HeadlessPlatform* platform = nullptr;
  ScriptedGameServices* services = nullptr;
  fl::test::ScratchFolder dir{"services-game"};
  test::TraceCapture trace{engine.trace()};

  ServicesRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    auto p = std::make_unique<HeadlessPlatform>();
    // Plain pointers are kept because ownership moves on, the services to the platform and the
    // platform to Platform::set. They stay good until the destructor sets the platform to null.
    platform = p.get();
    auto s = std::make_unique<ScriptedGameServices>(p->answers());
    services = s.get();
    p->setGameServices(std::move(s));
    Platform::set(std::move(p));
    engine.setFrameStartHook([] { Platform::current().deliverAnswers(); });
    // Each rig opens its settings in its own scratch folder, so no flag or best stage carries over
    // from another test.
    engine.settings().open((dir / "data").string());
  }
  ~ServicesRig() { Platform::set(nullptr); }

  /// A woken LeaderboardManager carrying the identifiers.
  LeaderboardManager& manager() {
    SceneObject& o = engine.createObject("Services");
    // Waking is what signs in and sends stored progress, so the identifiers must be in place
    // before the object becomes active.
    o.setActive(false);
    auto& m = o.addComponent<LeaderboardManager>();
    m.leaderboardHighStage = "best";
    m.achievementStage20 = kIds[0];
    m.achievementStage40 = kIds[1];
    m.achievementStage60 = kIds[2];
    m.achievementStage80 = kIds[3];
    m.achievementStage99 = kIds[4];
    o.setActive(true);
    return m;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  std::vector<nlohmann::json> servicesTrace() { return trace.events("services"); }
  // Gives 0 both for a flag stored as 0 and for one never stored; a test that must tell them apart
  // asks hasKey.
  int flag(int k) { return engine.settings().getInt("ach0" + std::to_string(k), 0); }
};

// The services are activated and signed in to once per engine, not once per manager. The second
// manager() stands for another scene's copy and must add no calls. The trace gets three entries:
// the activation, the sign-in request without "ok", and the sign-in's answer with "ok" in frame 1.
TEST(LeaderboardManager, FirstLoadActivatesSignsInAndFillsTheIdentifiersOnce) {
  ServicesRig r;
  r.manager();
  EXPECT_EQ(GameServiceIds::of(r.engine).leaderboard_frostline_high_stage, "best");
  EXPECT_EQ(*LeaderboardManager::achieveId(1), "ach20");
  EXPECT_EQ(*LeaderboardManager::achieveId(5), "ach99");
  r.manager();  // a second scene's manager
  r.step();
  std::vector<std::string> ops;
  for (const auto& c : r.services->calls()) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"activate", "authenticate"}));
  const auto t = r.servicesTrace();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0]["op"], "activate");
  EXPECT_EQ(t[1]["op"], "authenticate");
  EXPECT_FALSE(t[1].contains("ok"));
  EXPECT_EQ(t[2]["ok"], true) << "the answer, a frame later";
  EXPECT_EQ(t[2]["frame"], 1);
}

// The best stage is stored before it is posted, in another file; a run
// killed between the two leaves a record the platform never got, and its
// milestones are never reached again. The next first load sends them: the
// stored best, and every milestone at or below it not yet confirmed.
TEST(LeaderboardManager, FirstLoadSendsWhatTheStoredBestStageReached) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    std::vector<std::string> sent;  // "score N" / "progress ID"
  };
  // For stage 41, milestones 20 and 40 are reached; ach01 is already confirmed, so only ach40 goes
  // out, after the score. Stage 99 reaches all five. A stored 5000 sends nothing at all, neither a
  // score nor a milestone.
  const Case cases[] = {
      {"a fresh install", {}, {}},
      {"stage 41, the first milestone confirmed",
       {{"topstage", 41}, {"ach01", 1}},
       {"score 41", "progress ach40"}},
      {"stage 99, none confirmed",
       {{"topstage", 99}},
       {"score 99", "progress ach20", "progress ach40", "progress ach60", "progress ach80",
        "progress ach99"}},
      {"an edited best stage out of range", {{"topstage", 5000}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServicesRig r;
    for (const auto& [k, v] : c.stored) r.engine.settings().setInt(k, v);
    r.manager();
    // Taken before any frame is stepped, so these are calls the manager made while waking. The
    // sign-in calls are skipped, and the order is kept because the score is expected before the
    // milestones.
    std::vector<std::string> sent;
    for (const auto& call : r.services->calls())
      if (call.op == "score")
        sent.push_back("score " + std::to_string(int(call.value)));
      else if (call.op == "progress")
        sent.push_back("progress " + call.id);
    EXPECT_EQ(sent, c.sent);
    // Delivers the answers; the flags are written from them and not when the report is sent.
    r.step();
    // Confirmed now, so a later start has only the score to send again.
    for (int k = 1; k <= 5; ++k) {
      const bool reported =
          std::find(sent.begin(), sent.end(), std::string("progress ") + kIds[k - 1]) != sent.end();
      if (reported) {
        EXPECT_EQ(r.flag(k), 1) << kIds[k - 1];
      }
    }
  }
}

TEST(LeaderboardManager, ReportAchievementReportsOnlyOneToFive) {
  for (int k : {0, 6, -1}) {
    SCOPED_TRACE(k);
    ServicesRig r;
    r.manager();
    // The manager's own sign-in calls are already recorded, so the check is that the number
    // doesn't grow.
    const std::size_t before = r.services->calls().size();
    LeaderboardManager::ReportAchievement(k);
    r.step();
    EXPECT_EQ(r.services->calls().size(), before);
    for (const auto& e : r.servicesTrace()) EXPECT_NE(e["op"], "report_achievement");
  }
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    ServicesRig r;
    r.manager();
    LeaderboardManager::ReportAchievement(k);
    // The report is the latest call, after the activation and the sign-in. Its value of 100 is the
    // full percentage, which unlocks the achievement in one go.
    const auto& call = r.services->calls().back();
    EXPECT_EQ(call.op, "progress");
    EXPECT_EQ(call.id, kIds[k - 1]);
    EXPECT_EQ(call.value, 100.0);
    EXPECT_EQ(r.flag(k), 0) << "stored only when the answer comes";
    r.step();
    // The other four flags are checked too, so an answer that wrote its flag under the wrong
    // number would be caught.
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(r.flag(j), j == k ? 1 : 0);
  }
}

TEST(LeaderboardManager, ARejectedReportLeavesItsFlagAndALaterSuccessWritesIt) {
  ServicesRig r;
  r.manager();
  r.services->setMode(ServicesMode::Fail);
  LeaderboardManager::ReportAchievement(2);
  r.step();
  EXPECT_EQ(r.flag(2), 0);
  // flag() would read 0 even if a 0 had been written; this shows that a failed report writes
  // nothing.
  EXPECT_FALSE(r.engine.settings().hasKey("ach02"));
  r.services->setMode(ServicesMode::Offline);
  LeaderboardManager::ReportAchievement(2);
  r.step();
  EXPECT_EQ(r.flag(2), 0);

  r.services->setMode(ServicesMode::Ok);
  LeaderboardManager::ReportAchievement(2);
  r.step();
  EXPECT_EQ(r.flag(2), 1);
  std::vector<bool> answers;
  for (const auto& e : r.servicesTrace())
    if (e["op"] == "report_achievement" && e.contains("ok")) {
      EXPECT_EQ(e["achievement"], "ach40");
      answers.push_back(e["ok"]);
    }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

// No frame is stepped while the engine lives, so both answers are still waiting when it is
// destroyed. Delivering them afterwards must run their callbacks without touching the engine or
// its settings. The platform reference stays valid because Platform holds the object until it is
// set to null.
TEST(LeaderboardManager, AnAnswerThatArrivesAfterItsEngineIsGoneIsDropped) {
  registerGameTypes();
  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *owned;
  Platform::set(std::move(owned));
  {
    Engine engine;
    engine.setLogToStderr(false);
    SceneObject& o = engine.createObject("Services");
    o.setActive(false);
    o.addComponent<LeaderboardManager>().achievementStage20 = "ach20";
    o.setActive(true);
    LeaderboardManager::ReportAchievement(1);
  }
  ASSERT_EQ(Engine::current(), nullptr);
  EXPECT_EQ(platform.deliverAnswers(), 2u) << "the sign-in and the report, answered into nothing";
  Platform::set(nullptr);
}

TEST(LeaderboardManager, EachScreenButtonSignsInAgainAndOpensItsScreen) {
  ServicesRig r;
  auto& m = r.manager();
  std::vector<ServicesScreen> shown;
  r.services->setPresenter(&r, [&](ServicesScreen s, const GameRecords&, const std::string& lb) {
    shown.push_back(s);
    if (s == ServicesScreen::Leaderboard) {
      EXPECT_EQ(lb, "best");
    }
  });
  m.ShowLeaderboard();
  m.ShowAchievement();
  m.ShowLeaderboard();
  EXPECT_EQ(shown,
            (std::vector<ServicesScreen>{ServicesScreen::Leaderboard, ServicesScreen::Achievements,
                                         ServicesScreen::Leaderboard}));
  int signIns = 0;
  for (const auto& c : r.services->calls()) signIns += c.op == "authenticate";
  // One sign-in from the first load and three from the presses make 4; the offline press comes
  // after this count.
  EXPECT_EQ(signIns, 4) << "the first load's and one per press";

  r.services->setMode(ServicesMode::Offline);
  // Offline, the button still leaves a trace entry, but with "shown" false, and the presenter
  // isn't called.
  m.ShowAchievement();
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(r.servicesTrace().back()["shown"], false);
}

TEST(ServicesPanel, ShowsTheBestStagesWithDatesAndTheAchievementsLockedOrUnlocked) {
  // Dates are shown in local time, so the zone is fixed to keep the expected text the same on
  // every machine. 1714550400 is 08:00 UTC on 1 May 2024; in a zone ten hours behind it would read
  // as 30 April.
  setenv("TZ", "UTC", 1);
  tzset();
  ServicesRig r;
  r.manager();
  SceneObject& holder = r.engine.createObject("Screens");
  // The panel's object is kept inactive until its lists are filled. Waking it makes it the
  // services' presenter, which the ASSERT after setActive(true) confirms.
  holder.setActive(false);
  auto& panel = holder.addComponent<ServicesPanel>();
  auto make = [&](const std::string& name, SceneObject* parent) -> SceneObject& {
    SceneObject& o = r.engine.createObject(name, parent);
    return o;
  };
  SceneObject& board = make("board", &holder);
  SceneObject& achs = make("achs", &holder);
  board.setActive(false);
  achs.setActive(false);
  panel.leaderboardPanel = &board;
  panel.achievementsPanel = &achs;
  // Three rows for the two scores posted later, so that the last shows a row without a score
  // staying hidden.
  for (int i = 0; i < 3; ++i) {
    SceneObject& row = make("row" + std::to_string(i), &board);
    panel.rows.push_back(&row);
    panel.rowStages.push_back(&make("stage", &row));
    panel.rowStages.back()->addComponent<Text>();
    panel.rowDates.push_back(&make("date", &row));
    panel.rowDates.back()->addComponent<Text>();
  }
  SceneObject& empty = make("empty", &board);
  panel.emptyText = &empty;
  for (int i = 0; i < 5; ++i) {
    SceneObject& pic = make("pic", &achs);
    pic.addComponent<Image>();
    panel.achievementPictures.push_back(&pic);
    panel.achievementLocks.push_back(&make("lock", &achs));
    panel.achievementStates.push_back(&make("state", &achs));
    panel.achievementStates.back()->addComponent<Text>();
  }
  holder.setActive(true);
  ASSERT_TRUE(r.services->hasPresenter());

  auto& m = *r.engine.findAny("Services")->getComponent<LeaderboardManager>();
  m.ShowLeaderboard();
  EXPECT_TRUE(board.activeSelf());
  EXPECT_TRUE(empty.activeSelf()) << "nothing posted yet";
  for (const auto& row : panel.rows) EXPECT_FALSE(row->activeSelf());

  // Posted lowest first, so the rows reading 30 and then 12 prove the sorting. The 99 goes to
  // another board and must not appear, though it would be the highest.
  LeaderboardManager::ReportScore(12, "best");
  LeaderboardManager::ReportScore(30, "best");
  LeaderboardManager::ReportScore(99, "other board");
  LeaderboardManager::ReportAchievement(2);
  r.step();
  m.ShowLeaderboard();
  EXPECT_FALSE(empty.activeSelf());
  EXPECT_TRUE(panel.rows[0]->activeSelf());
  EXPECT_TRUE(panel.rows[1]->activeSelf());
  EXPECT_FALSE(panel.rows[2]->activeSelf());
  EXPECT_EQ(panel.rowStages[0]->getComponent<Text>()->text(), "Stage 30");
  EXPECT_EQ(panel.rowStages[1]->getComponent<Text>()->text(), "Stage 12");
  const std::string today = ServicesPanel::localDate(DesktopGameServices::systemClock());
  EXPECT_EQ(panel.rowDates[0]->getComponent<Text>()->text(), today);

  m.ShowAchievement();
  EXPECT_FALSE(board.activeSelf()) << "one screen at a time";
  EXPECT_TRUE(achs.activeSelf());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Index 1 is achievement 2, the one reported above. Its lock is hidden, its state carries the
    // date and its picture is plain white; the other four keep their lock and a different colour.
    const bool unlocked = i == 1;
    EXPECT_EQ(panel.achievementLocks[i]->activeSelf(), !unlocked);
    EXPECT_EQ(panel.achievementStates[i]->getComponent<Text>()->text(),
              unlocked ? "Unlocked " + today : "Locked");
    const Color c = panel.achievementPictures[i]->getComponent<Image>()->color;
    EXPECT_EQ(c == Color({1, 1, 1, 1}), unlocked);
  }
  panel.CloseScreens();
  EXPECT_FALSE(achs.activeSelf());
  EXPECT_EQ(ServicesPanel::localDate(1714550400), "2024-05-01");

  // The services outlive the panel, so the panel has to withdraw as presenter when destroyed;
  // otherwise a later press would call into an object that is gone.
  r.engine.destroyImmediate(holder);
  EXPECT_FALSE(r.services->hasPresenter()) << "a destroyed panel presents no more";
}

// --- sharing -------------------------------------------------------------------

// A screen whose pixels say which frame drew them and whether the updates of
// that frame had run, so a test can tell when the picture was taken.
struct ShareRig : ServicesRig {
  RecordingSheet* sheet = nullptr;
  int updatedInFrame = -1;
  // The second value is true only if the probe's update had already run in the frame being read,
  // which tells a picture of the finished frame from one taken midway.
  std::vector<std::pair<std::uint64_t, bool>> reads;  // frame, after that frame's updates
  // Fills the whole fake screen; changing it gives the next picture different bytes.
  std::uint8_t shade = 10;
  ShareScreenshot* share = nullptr;

  struct Probe : Behaviour {
    ShareRig* rig = nullptr;
    void update() override { rig->updatedInFrame = int(engine().time().frameCount); }
  };

  ShareRig() {
    auto s = std::make_unique<RecordingSheet>();
    sheet = s.get();
    platform->setShareSheet(std::move(s));
    platform->setCacheDir((dir / "cache").string());
    HeadlessPlatform::Screen screen;
    screen.size = [](int& w, int& h) { w = 6, h = 4; };
    screen.read = [this](RgbImage& img) {
      const auto frame = engine.time().frameCount;
      reads.push_back({frame, updatedInFrame == int(frame)});
      // 6 by 4 pixels of 3 bytes each, 72 bytes in all, matching the size the screen reports.
      img.width = 6;
      img.height = 4;
      img.pixels.assign(6 * 4 * 3, shade);
      return true;
    };
    platform->setScreen(std::move(screen));
    SceneObject& probe = engine.createObject("probe");
    probe.addComponent<Probe>().rig = this;
    SceneObject& o = engine.createObject("ShareButton");
    share = &o.addComponent<ShareScreenshot>();
    share->storeLink = "https://store.example/frostline";
    auto& b = o.addComponent<Button>();
    ButtonAction a;
    // The action runs on the button's own object, where ShareScreenshot sits, so a press reaches
    // it by the operation name "ScreenShot".
    a.self = true;
    a.op = "ScreenShot";
    b.onClick.push_back(a);
    step();  // start(): the link becomes the share text
  }
  fs::path file() const { return dir / "cache" / ShareScreenshot::kFileName; }
};

// Reads in binary so the bytes compare exactly; a file that can't be opened gives an empty string.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShareScreenshot, SharesTheFinishedFrameAsAPictureWithSubjectAndLink) {
  ShareRig r;
  r.engine.input().pushPress("ShareButton");
  r.step();
  ASSERT_EQ(r.reads.size(), 1u);
  EXPECT_EQ(r.reads[0].first, r.engine.time().frameCount) << "in the frame of the press";
  EXPECT_TRUE(r.reads[0].second) << "after everything of that frame ran";
  ASSERT_TRUE(fs::exists(r.file()));
  const std::string first = bytesOf(r.file());
  // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the offset of 1.
  EXPECT_EQ(first.substr(1, 3), "PNG");

  ASSERT_EQ(r.sheet->shown.size(), 1u);
  // A copy, not a reference: the second share adds to the vector, which may move its elements.
  const ShareRequest req = r.sheet->shown[0];
  EXPECT_EQ(req.file, r.file().string());
  EXPECT_EQ(req.mimeType, "") << "no MIME type is given";
  EXPECT_EQ(req.subject, "Frostline");
  EXPECT_EQ(req.text, "https://store.example/frostline");
  const auto t = r.trace.events("share");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]["path"], r.file().string());
  EXPECT_EQ(t[0]["subject"], "Frostline");
  EXPECT_EQ(t[0]["text"], "https://store.example/frostline");

  // The second share replaces the first picture under the same name.
  r.shade = 200;
  r.share->shareScreen();
  r.step();
  ASSERT_EQ(r.sheet->shown.size(), 2u);
  EXPECT_EQ(r.sheet->shown[1], req);
  const std::string second = bytesOf(r.file());
  EXPECT_NE(second, first);
  // A single file in the folder shows that the second share left neither a second picture nor a
  // temporary file behind.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(r.dir / "cache")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(ShareScreenshot, NothingIsSharedWhenTheScreenCannotBeReadOrThereIsNoCacheFolder) {
  {
    ShareRig r;
    HeadlessPlatform::Screen blind;
    // A failed read must stop the share before anything is written, so neither a request nor a
    // file is expected.
    blind.read = [](RgbImage&) { return false; };
    r.platform->setScreen(std::move(blind));
    r.share->shareScreen();
    r.step();
    EXPECT_TRUE(r.sheet->shown.empty());
    EXPECT_FALSE(fs::exists(r.file()));
  }
  {
    ShareRig r;
    // A plain file stands where a folder is needed, so "blocked/cache" can't be created and the
    // picture has nowhere to go.
    std::ofstream(r.dir / "blocked") << "x";
    r.platform->setCacheDir((r.dir / "blocked" / "cache").string());
    r.share->shareScreen();
    r.step();
    EXPECT_TRUE(r.sheet->shown.empty());
    EXPECT_TRUE(r.trace.events("share").empty());
  }
}

TEST(SharePanel, ShowsThePictureAndTextAndItsButtonsCopyOpenAndClose) {
  ServicesRig r;
  SceneObject& holder = r.engine.createObject("Share");
  holder.setActive(false);
  auto& share = holder.addComponent<SharePanel>();
  SceneObject& panel = r.engine.createObject("panel", &holder);
  panel.setActive(false);
  SceneObject& pic = r.engine.createObject("pic", &panel);
  pic.addComponent<Picture>();
  SceneObject& subject = r.engine.createObject("subject", &panel);
  subject.addComponent<Text>();
  SceneObject& text = r.engine.createObject("text", &panel);
  text.addComponent<Text>();
  share.panel = &panel;
  share.picture = &pic;
  share.subject = &subject;
  share.text = &text;
  // Once awake, the panel is what the headless platform's share sheet shows itself on, as the
  // show() below checks.
  holder.setActive(true);

  const ShareRequest req{"/tmp/cache dir/shared img.png", "", "Frostline", "https://s.example/x"};
  ASSERT_TRUE(Platform::current().shareSheet().show(req));
  EXPECT_TRUE(panel.activeSelf());
  // Kept from the first show, so that the second, with the same file name, can be seen to raise a
  // reload.
  const unsigned revision = pic.getComponent<Picture>()->revision();
  EXPECT_EQ(pic.getComponent<Picture>()->file(), req.file);
  EXPECT_EQ(subject.getComponent<Text>()->text(), "Frostline");
  EXPECT_EQ(text.getComponent<Text>()->text(), "https://s.example/x");
  Platform::current().shareSheet().show(req);
  EXPECT_NE(pic.getComponent<Picture>()->revision(), revision)
      << "the same name holds a new picture: read it again";

  share.CopyText();
  EXPECT_EQ(r.platform->clipboard(), "https://s.example/x");
  share.OpenPicture();
  EXPECT_TRUE(r.platform->links().empty()) << "a picture the platform didn't write is not opened";

  // The picture the platform wrote is; its name is written out as a file link.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "cache dir";
  std::filesystem::create_directories(dir);
  const std::string written = (dir / "shared img.png").string();
  // Written through the platform and not with a plain stream, since OpenPicture accepts only files
  // the platform itself wrote. The spaces in the folder and file names test the escaping to %20.
  ASSERT_TRUE(Platform::current().writeFile(written, {1, 2, 3}));
  Platform::current().shareSheet().show({written, "", "Frostline", "https://s.example/x"});
  share.OpenPicture();
  ASSERT_EQ(r.platform->links().size(), 1u);
  EXPECT_EQ(r.platform->links()[0], HeadlessPlatform::fileUrl(written));
  EXPECT_NE(r.platform->links()[0].find("/cache%20dir/shared%20img.png"), std::string::npos);
  // Swapped for a link to something else since: refused.
  std::filesystem::remove(written);
  // The path is the one just opened, so the link count staying at 1 shows that the refusal depends
  // on what is there now, not on the name.
  std::filesystem::create_symlink("/etc/passwd", written);
  share.OpenPicture();
  EXPECT_EQ(r.platform->links().size(), 1u);
  std::filesystem::remove_all(dir);
  share.Close();
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace fl::game
