// The course pieces as the real content wires them: the game scene with its
// pool, panels and sleigh, over a small stage scene made from the real
// course templates. Pickups, hits, the sleigh's animation and flight, the
// panels' hooks, and the pools over a long run.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "game/run/GameManager.h"
#include "game/shared/GiftCounter.h"
#include "game/skier/Skier.h"
#include "platform/HeadlessPlatform.h"
#include "tests/game/TestRun.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

using game::GameManager;
namespace RunState = game::RunState;
using nlohmann::json;

constexpr float kDt = 1.0f / 60;

ObjectDesc fromTemplate(const ContentDB& db, const char* templ, const char* name, Vec2 at) {
  ObjectDesc d = *db.templ(templ);
  d.name = name;
  d.position = {at.x, at.y, 0};
  return d;
}

ObjectDesc plain(const char* name, json component = nullptr) {
  ObjectDesc d;
  d.name = name;
  if (!component.is_null()) {
    ComponentDesc c;
    c.type = component["type"];
    component.erase("type");
    c.fields = component;
    d.components.push_back(c);
  }
  return d;
}

// Stage scene "st01": ten empty layouts but the first, which holds a tree,
// a gift box (both far off the course, for the test to move), and the real
// end line and end-line trigger.
SceneDesc stageScene(const ContentDB& db) {
  SceneDesc s;
  s.name = "st01";
  json sm = {{"type", "StageManager"}, {"endline", "endline"}, {"endlineset", "endlineset"}};
  for (int i = 1; i <= 10; ++i) {
    const std::string n = "stage00" + std::to_string(i);
    sm[i == 10 ? "stage010" : n] = i == 10 ? "stage010" : n;
  }
  s.roots.push_back(plain("StageManager", sm));
  for (int i = 1; i <= 10; ++i) {
    ObjectDesc layout = plain(i == 10 ? "stage010" : ("stage00" + std::to_string(i)).c_str());
    if (i == 1) {
      layout.children.push_back(fromTemplate(db, "course_tree", "tree", {0, 400}));
      layout.children.push_back(fromTemplate(db, "course_giftbox", "gift", {0, 420}));
    }
    s.roots.push_back(layout);
  }
  s.roots.push_back(fromTemplate(db, "course_endline", "endline", {0, -62}));
  ObjectDesc set =
      plain("endlineset", {{"type", "BoxCollider"}, {"size", {40, 3}}, {"layer", "trigger"}});
  set.tag = "endlineset";
  s.roots.push_back(set);
  return s;
}

class CourseContent : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineTypes();
    game::registerGameTypes();
    db.load(FROSTLINE_CONTENT_DIR);
    db.scenes["st01"] = stageScene(db);
    engine.setLogToStderr(false);
    engine.setContent(&db);
    engine.physics().setLayerMatrix(db.layers);
    ASSERT_TRUE(engine.scenes().loadNow("game"));
    step(6);
    game::liveRun().state =
        RunState::BeginRun;  // straight into the ride, past the tutorial and the count
    step();
    ASSERT_EQ(game::liveRun().state, RunState::Running);
    ch = engine.find("ch");
    bar = engine.find("mpbar");
    tree = engine.findAny("tree");
    gift = engine.findAny("gift");
    ASSERT_TRUE(ch && bar && tree && gift);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kDt);
  }
  void runFor(float seconds) { step(int(seconds * 60 + 0.5f)); }
  // Puts a course object where the skier is (switching it on again if it
  // was taken) and runs the frame of the contact.
  void meet(SceneObject* o) {
    o->setActive(false);
    o->setPosition(ch->position());
    o->setActive(true);
    step();
  }
  std::map<std::string, int> poolByTag() const {
    std::map<std::string, int> n;
    for (const auto& r : engine.service<game::ObjectPooler>()->pooledObjects)
      if (r) ++n[r->tag()];
    return n;
  }
  int activePooled(const std::string& tag) const {
    int n = 0;
    for (const auto& r : engine.service<game::ObjectPooler>()->pooledObjects)
      if (r && r->tag() == tag && r->activeInHierarchy()) ++n;
    return n;
  }

  // A new attempt from the stored progress, ridden straight to the sleigh,
  // and on until the clear panel has finished opening.
  void clearFrom(int cycle, int stageAdd, int rate) {
    // What Next does with the last clear's panels.
    engine.findAny("panelclear")->setActive(false);
    engine.findAny("panelrate")->setActive(false);
    engine.settings().setInt("gamecycle", cycle);
    engine.settings().setInt("stageadd", stageAdd);
    engine.settings().setInt("rate", rate);
    manager()->restart();
    step();
    game::liveRun().state = RunState::BeginRun;
    step();
    game::liveRun().gifts = game::liveRun().giftGoal;
    step(2);
    ch->setPosition(engine.findAny("sleigh")->position());
    step(2);
    runFor(1.6f);
  }
  GameManager* manager() { return engine.findAny("GameManager")->getComponent<GameManager>(); }
  bool shown(const char* name) {
    const SceneObject* o = engine.findAny(name);
    return o && o->activeInHierarchy();
  }
  bool prompted() { return shown("panelrate"); }
  const std::vector<std::string>& links() {
    return dynamic_cast<HeadlessPlatform&>(Platform::current()).links();
  }

  ContentDB db;
  Engine engine;
  test::TraceCapture trace{engine.trace()};
  SceneObject *ch = nullptr, *bar = nullptr, *tree = nullptr, *gift = nullptr;
};

TEST_F(CourseContent, EveryPooledEffectSwitchesItselfOffWhenSpent) {
  for (const auto& r : engine.service<game::ObjectPooler>()->pooledObjects) {
    const std::string& tag = r->tag();
    if (tag == "box" || tag == "giftani" || tag == "sball" || tag == "smball" || tag == "shockwave")
      continue;
    SCOPED_TRACE(tag);
    EXPECT_NE(r->getComponent<ParticleSystem>(), nullptr);
    bool hook = false;
    for (const auto& c : r->components()) hook |= c->type() && c->type()->name == "particle";
    EXPECT_TRUE(hook) << "carries particle";
  }
}

// A hundred pickups and a hundred tree hits, ten a second: the pools grow to
// what is alive at once and then stop, and everything goes back.
TEST_F(CourseContent, PoolsStopGrowingOverAHundredPickupsAndHits) {
  const char* watched[] = {"giftFx", "giftani", "giftanifx", "treeeffect", "snoweffect"};
  std::map<std::string, int> warm;
  for (int i = 0; i < 100; ++i) {
    meet(gift);
    step(5);
    bar->setLocalScale({0.1f, 1, 1});
    meet(tree);
    step(5);
    if (i == 30) warm = poolByTag();
  }
  ASSERT_EQ(game::liveRun().state, RunState::Running) << "the run went on throughout";
  EXPECT_EQ(game::liveRun().gifts, 100);
  const auto end = poolByTag();
  for (const char* tag : watched) EXPECT_EQ(end.at(tag), warm.at(tag)) << tag;
  EXPECT_EQ(int(trace.events("hit").size()), 100);
  // The skier stops, so no edge turn throws a fresh spray while the rest go back.
  ch->getComponent<game::Skier>()->stopAllRoutines();
  runFor(2);
  for (const char* tag : watched) EXPECT_EQ(activePooled(tag), 0) << tag << " all back";
  EXPECT_EQ(engine.service<game::GiftCounter>()->arrived, 100) << "every copy reached the counter";
  EXPECT_FALSE(engine.findAny("hitfx")->activeSelf()) << "the hit effect went off by itself";
}

TEST_F(CourseContent, TheSleighBouncesFliesOffAndTheClearPanelHandsBackTheRun) {
  game::liveRun().gifts = game::liveRun().giftGoal;
  step(2);
  SceneObject* sleigh = engine.findAny("sleigh");
  ASSERT_TRUE(sleigh->activeSelf());
  const auto placed = trace.events("sleigh");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0]["y"].get<float>(), -57);
  EXPECT_TRUE(engine.find("done")->activeSelf());

  ch->setPosition(sleigh->position());
  step();
  EXPECT_EQ(game::liveRun().state, RunState::StageCleared);
  auto* anim = sleigh->getComponent<Animator>();
  EXPECT_EQ(anim->currentState(), "sleighOn");
  const Vec3 at = sleigh->position();
  step();
  EXPECT_EQ(game::liveRun().state, RunState::Idle);
  SceneObject* panel = engine.find("panelclear");
  ASSERT_NE(panel, nullptr);
  runFor(0.5f);
  EXPECT_EQ(sleigh->position(), at) << "it bounces in place first";
  runFor(0.5f);
  EXPECT_GT(sleigh->position().y, at.y) << "then it flies off, up";
  EXPECT_EQ(engine.settings().getInt("topstage", 0), 2) << "the clear itself keeps the record";
  EXPECT_FALSE(engine.findAny("newRecordtext")->activeSelf()) << "its label waits for the panel";
  runFor(1.0f);
  EXPECT_FALSE(sleigh->activeSelf()) << "and is gone";
  EXPECT_TRUE(engine.findAny("newRecordtext")->activeSelf()) << "the panel's end wrote 7";

  engine.input().pushPress("ButtonNext");
  step(2);
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(game::liveRun().stage, 2);
  EXPECT_EQ(game::liveRun().gifts, 0);
}

TEST_F(CourseContent, ANextTappedAsSoonAsItAnswersStillKeepsAndPostsTheRecord) {
  game::liveRun().gifts = game::liveRun().giftGoal;
  step(2);
  ch->setPosition(engine.findAny("sleigh")->position());
  step(2);
  ASSERT_EQ(game::liveRun().stage, 2);
  runFor(1.25f);  // the window has begun to pop: Next is under the finger
  engine.input().pushPress("ButtonNext");
  step(2);
  EXPECT_FALSE(engine.findAny("panelclear")->activeInHierarchy());
  EXPECT_EQ(engine.settings().getInt("topstage", 0), 2);
  const auto posts = trace.events("services");
  int reported = 0;
  for (const auto& e : posts)
    if (e["op"] == "report_score" && !e.contains("ok")) reported = e["score"].get<int>();
  EXPECT_EQ(reported, 2) << "the leaderboard heard of it too";
}

// The rating prompt comes up over the clear panel, once it has opened, when
// the stage reached is 12, 32, 52, 72 or 92 and the game has not been rated.
TEST_F(CourseContent, TheRatingPromptFollowsOnlyTheClearsThatReachItsStages) {
  struct Case {
    int cycle, stageAdd, rate;
    bool prompt;
  };
  const Case cases[] = {
      {2, 1, 0, true},    // clearing 11 reaches 12
      {4, 1, 0, true},    // 31 reaches 32
      {10, 1, 0, true},   // 91 reaches 92
      {2, 1, 1, false},   // rated already
      {2, 2, 0, false},   // 12 reaches 13
      {1, 1, 0, false},   // 1 reaches 2
      {1, 10, 0, false},  // 10 reaches 11
      {10, 2, 0, false},  // 92 reaches 93
  };
  for (const Case& c : cases) {
    const int cleared = 10 * c.cycle + c.stageAdd - 10;
    SCOPED_TRACE("clearing " + std::to_string(cleared) + " rate " + std::to_string(c.rate));
    clearFrom(c.cycle, c.stageAdd, c.rate);
    ASSERT_EQ(game::liveRun().stage, cleared + 1);
    ASSERT_TRUE(shown("panelclear"));
    EXPECT_EQ(prompted(), c.prompt);
  }

  // A game over on a prompt's stage asks nothing: the prompt follows a success.
  engine.settings().setInt("gamecycle", 2);
  engine.settings().setInt("stageadd", 2);
  manager()->restart();
  step();
  game::liveRun().state = RunState::BeginRun;
  step();
  game::liveRun().state = RunState::GameOver;
  step();
  runFor(1);
  ASSERT_EQ(game::liveRun().stage, 12);
  EXPECT_TRUE(engine.findAny("panelGameOver")->activeInHierarchy());
  EXPECT_FALSE(prompted());
}

TEST_F(CourseContent, TheRatingPromptsButtonsRateOnceOrLeaveItForLater) {
  const std::size_t opened = links().size();
  clearFrom(2, 1, 0);
  ASSERT_TRUE(prompted());
  // A real tap on Later, which lies over the clear panel's Menu: the prompt
  // must be the panel on top, for the eye and for the finger.
  const Vec2 canvas = engine.ui().canvasSize();
  engine.input().pushTap({canvas.x / 2, (1 - 1270.0f / 1920) * canvas.y});
  step(2);
  EXPECT_FALSE(prompted());
  ASSERT_TRUE(shown("panelclear")) << "back on the clear panel, not through its Menu";
  EXPECT_EQ(engine.settings().getInt("rate", 0), 0);
  EXPECT_EQ(links().size(), opened);

  clearFrom(4, 1, 0);
  ASSERT_TRUE(prompted()) << "Later asks again at the next stage of the list";
  engine.input().pushPress("ButtonRate");
  step(2);
  EXPECT_FALSE(prompted());
  EXPECT_TRUE(shown("panelclear"));
  EXPECT_EQ(engine.settings().getInt("rate", 0), 1);
  ASSERT_EQ(links().size(), opened + 1);
  EXPECT_EQ(links().back(), game::RunRecords::configuredStoreLink())
      << "the packager's link: the scene names none of its own";

  // Rated: the next set-up reads it, and no later stage asks again.
  clearFrom(6, 1, engine.settings().getInt("rate", 0));
  ASSERT_EQ(game::liveRun().stage, 52);
  EXPECT_FALSE(prompted());
}

TEST_F(CourseContent, RidingIntoTheEndLineShowsTheGameOverPanelWithItsButtons) {
  ch->setPosition({ch->position().x, -62, 0});
  step();
  EXPECT_EQ(game::liveRun().state, RunState::GameOver);
  step();
  SceneObject* panel = engine.find("panelGameOver");
  ASSERT_NE(panel, nullptr);
  runFor(0.5f);
  // 7 came and went: the lost stage 1 beats no record, so nothing is stored.
  EXPECT_EQ(game::liveRun().state, RunState::Idle);
  std::vector<int> values;
  for (const auto& e : trace.events("state")) values.push_back(e["value"].get<int>());
  EXPECT_EQ(values.back(), 7);
  engine.input().pushPress("ButtonRetry");
  step(2);
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(game::liveRun().stage, 1) << "the same stage again";
}

}  // namespace
}  // namespace fl
