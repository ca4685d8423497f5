#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TraceCapture.h"

namespace fl {
namespace {

using Names = std::vector<std::string>;

/// Records what happened to the pieces of every scene. The statics outlive
/// the objects, as a game behaviour's statics do.
class Piece : public Behaviour {
 public:
  std::string label;
  std::string loadOnAwake;  // asks for an additive load from awake()
  static inline int awakes = 0;
  static inline Names destroyed;

  void awake() override {
    ++awakes;
    if (!loadOnAwake.empty()) engine().scenes().loadAdditive(loadOnAwake);
  }
  void onDestroy() override { destroyed.push_back(label); }

  static void reflect(TypeBuilder<Piece>& t) {
    t.field("label", &Piece::label).field("loadOnAwake", &Piece::loadOnAwake);
  }
};

/// Asks for an unload from its update() at a given frame, then notes, in
/// every later update of the frame and the next, whether "Rock" still exists.
class Unloader : public Behaviour {
 public:
  static inline int atFrame = -1;
  static inline Names seen;
  void update() override {
    const auto frame = engine().time().frameCount;
    if (static_cast<int>(frame) == atFrame) engine().scenes().unload("stage");
  }
  static void reflect(TypeBuilder<Unloader>&) {}
};

class Watcher : public Behaviour {
 public:
  void update() override {
    Unloader::seen.push_back(std::to_string(engine().time().frameCount) +
                             (engine().findAny("Rock") ? ":rock" : ":none"));
  }
  static void reflect(TypeBuilder<Watcher>&) {}
};

/// Drops objects while its scene is torn down, as an effect that leaves a
/// puff behind when its owner goes: one where code lands by default (the
/// active scene), one in its own scene.
class Litter : public Behaviour {
 public:
  static inline int dropped = 0;
  void onDisable() override {
    ++dropped;
    engine().createObject("Puff");
    engine().createObject("OwnPuff", nullptr, object().scene());
  }
  static void reflect(TypeBuilder<Litter>&) {}
};

ComponentDesc piece(const std::string& label, const std::string& loadOnAwake = {}) {
  return ComponentDesc{"Piece", {{"label", label}, {"loadOnAwake", loadOnAwake}}};
}

ObjectDesc obj(std::string name, std::vector<ComponentDesc> comps = {},
               std::vector<ObjectDesc> kids = {}) {
  ObjectDesc d;
  d.name = std::move(name);
  d.components = std::move(comps);
  d.children = std::move(kids);
  d.file = "test.json";
  return d;
}

SceneDesc sceneOf(std::string name, std::vector<ObjectDesc> roots) {
  SceneDesc s;
  s.name = std::move(name);
  s.file = "scenes/" + s.name + ".json";
  s.roots = std::move(roots);
  return s;
}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool once = [] {
      registerType<Piece>("Piece");
      registerType<Unloader>("Unloader");
      registerType<Watcher>("Watcher");
      registerType<Litter>("Litter");
      return true;
    }();
    (void)once;
    Piece::awakes = 0;
    Piece::destroyed.clear();
    Unloader::atFrame = -1;
    Unloader::seen.clear();
    Litter::dropped = 0;

    db.scenes["game"] =
        sceneOf("game", {obj("Manager", {piece("manager")}),
                         obj("Player", {piece("player")}, {obj("Board", {piece("board")})})});
    db.scenes["stage"] = sceneOf("stage", {obj("Rock", {piece("rock")}), obj("Tree")});
    db.scenes["ending"] = sceneOf("ending", {obj("Credits", {piece("credits")})});
    db.scenes["chain"] = sceneOf("chain", {obj("Link", {piece("link", "stage")})});
    db.scenes["watch"] = sceneOf("watch", {obj("Unloader", {ComponentDesc{"Unloader", {}}}),
                                           obj("Watcher", {ComponentDesc{"Watcher", {}}})});
    db.scenes["litter"] = sceneOf("litter", {obj("Dropper", {ComponentDesc{"Litter", {}}})});
    db.templates["Zombie"] = obj("Zombie", {piece("zombie")});

    // The trace's log lines are how a refused request shows; stderr stays quiet.
    engine.setVerbose(true);
    engine.setLogToStderr(false);
    engine.setContent(&db);
  }

  std::vector<nlohmann::json> events(const std::string& kind) { return trace.events(kind); }
  /// Scene indices of the live objects called `name`.
  std::vector<int> copiesOf(const std::string& name) const {
    std::vector<int> out;
    engine.forEachObject([&](const SceneObject& o) {
      if (o.name() == name) out.push_back(o.scene());
    });
    return out;
  }
  SceneManager& scenes() { return engine.scenes(); }
  void frame() { engine.step(1.0f / 60); }

  ContentDB db;
  Engine engine;
  test::TraceCapture trace{engine.trace()};
};

TEST_F(Scenes, ReplacingLoadDestroysEveryOldObjectAndKeepsStatics) {
  ASSERT_TRUE(scenes().loadNow("game"));
  const int game = scenes().sceneIndex("game");
  EXPECT_EQ(engine.activeScene(), game);
  const ObjectRef player = engine.findAny("Player");
  const ObjectRef board = engine.findAny("Board");
  ASSERT_TRUE(player && board);
  EXPECT_EQ(board->scene(), game);
  // Clones made while "game" is active belong to it; so does what code made.
  const ObjectRef zombie = engine.instantiate(*db.templ("Zombie"));
  ASSERT_TRUE(zombie);
  EXPECT_EQ(zombie->scene(), game);
  const ObjectRef loose = &engine.createObject("Loose");
  ASSERT_EQ(Piece::awakes, 4);

  ASSERT_TRUE(scenes().load("ending"));
  EXPECT_TRUE(player && board && zombie && loose) << "nothing goes before the scenes phase";
  EXPECT_EQ(scenes().loadedScenes(), Names{"game"});
  frame();

  EXPECT_FALSE(player);
  EXPECT_FALSE(board);
  EXPECT_FALSE(zombie);
  EXPECT_FALSE(loose);
  EXPECT_EQ(std::multiset<std::string>(Piece::destroyed.begin(), Piece::destroyed.end()),
            (std::multiset<std::string>{"manager", "player", "board", "zombie"}));
  EXPECT_EQ(engine.objectCount(), 1u);
  EXPECT_EQ(scenes().loadedScenes(), Names{"ending"});
  const int ending = scenes().sceneIndex("ending");
  EXPECT_NE(ending, game);
  EXPECT_EQ(engine.activeScene(), ending);
  EXPECT_EQ(copiesOf("Credits"), std::vector<int>{ending});
  EXPECT_EQ(Piece::awakes, 5) << "statics are not reset by a load";
}

// Objects made while a scene is being torn down must not outlive it in a
// scene index that is no longer loaded, where nothing would ever remove them.
TEST_F(Scenes, ObjectsMadeDuringTeardownDoNotOutliveTheirScene) {
  const auto strays = [&] {
    std::vector<std::string> out;
    const auto open = scenes().loadedScenes();
    engine.forEachObject([&](const SceneObject& o) {
      bool loaded = false;
      for (const std::string& n : open) loaded = loaded || scenes().sceneIndex(n) == o.scene();
      if (!loaded) out.push_back(o.name());
    });
    return out;
  };

  // A replacing load: every old object goes, litter included.
  ASSERT_TRUE(scenes().loadNow("litter"));
  ASSERT_TRUE(scenes().load("ending"));
  frame();
  EXPECT_EQ(Litter::dropped, 1);
  EXPECT_EQ(scenes().loadedScenes(), Names{"ending"});
  EXPECT_EQ(engine.findAny("Puff"), nullptr);
  EXPECT_EQ(engine.findAny("OwnPuff"), nullptr);
  EXPECT_EQ(strays(), Names{});
  EXPECT_EQ(engine.objectCount(), 1u);

  // Unloading the active scene: what lands in the active scene goes to the
  // one that takes over; what was made in the doomed scene goes with it.
  ASSERT_TRUE(scenes().loadNow("litter"));
  ASSERT_TRUE(scenes().loadAdditive("game"));
  frame();
  ASSERT_TRUE(scenes().unload("litter"));
  frame();
  EXPECT_EQ(Litter::dropped, 2);
  EXPECT_EQ(scenes().loadedScenes(), Names{"game"});
  EXPECT_EQ(engine.activeScene(), scenes().sceneIndex("game"));
  EXPECT_EQ(copiesOf("Puff"), std::vector<int>{scenes().sceneIndex("game")});
  EXPECT_EQ(engine.findAny("OwnPuff"), nullptr);
  EXPECT_EQ(strays(), Names{});
}

TEST_F(Scenes, AdditiveLoadKeepsTheOpenScenesAndTheActiveOne) {
  ASSERT_TRUE(scenes().loadNow("game"));
  const int game = scenes().sceneIndex("game");
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();

  EXPECT_EQ(scenes().loadedScenes(), (Names{"game", "stage"}));
  const int stage = scenes().sceneIndex("stage");
  EXPECT_NE(stage, game);
  EXPECT_EQ(copiesOf("Rock"), std::vector<int>{stage});
  EXPECT_EQ(copiesOf("Player"), std::vector<int>{game});
  EXPECT_EQ(engine.activeScene(), game);
  EXPECT_EQ(engine.instantiate(*db.templ("Zombie"))->scene(), game);
  EXPECT_TRUE(Piece::destroyed.empty());
}

TEST_F(Scenes, UnloadWaitsForTheScenesPhaseOfTheFrameThatAskedForIt) {
  ASSERT_TRUE(scenes().loadNow("watch"));
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();  // frame 1: stage arrives at its end
  Unloader::atFrame = 3;
  for (int i = 0; i < 3; ++i) frame();

  // The unload asked for in frame 3's update leaves the rock there for the
  // rest of that frame; it is gone by frame 4.
  EXPECT_EQ(Unloader::seen, (Names{"1:none", "2:rock", "3:rock", "4:none"}));
  EXPECT_FALSE(scenes().isLoaded("stage"));
  EXPECT_TRUE(scenes().isLoaded("watch"));
  EXPECT_EQ(copiesOf("Tree"), std::vector<int>{});
}

TEST_F(Scenes, UnloadTakesTheWholeSceneAndNothingElse) {
  ASSERT_TRUE(scenes().loadNow("game"));
  const int game = scenes().sceneIndex("game");
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();
  // A rock hung under the player still belongs to the stage; a clone made
  // while "game" is active belongs to the game.
  engine.findAny("Rock")->setParent(engine.findAny("Player"));
  const ObjectRef zombie = engine.instantiate(*db.templ("Zombie"));

  ASSERT_TRUE(scenes().unload("stage"));
  EXPECT_TRUE(scenes().isLoaded("stage")) << "a queued unload changes nothing yet";
  frame();

  EXPECT_EQ(copiesOf("Rock"), std::vector<int>{});
  EXPECT_EQ(copiesOf("Tree"), std::vector<int>{});
  EXPECT_EQ(copiesOf("Player"), std::vector<int>{game});
  EXPECT_EQ(copiesOf("Board"), std::vector<int>{game});
  EXPECT_TRUE(zombie);
  EXPECT_EQ(Piece::destroyed, Names{"rock"});
  EXPECT_EQ(scenes().loadedScenes(), Names{"game"});
}

TEST_F(Scenes, UnloadingTheActiveSceneHandsActivityToAnOpenOne) {
  ASSERT_TRUE(scenes().loadNow("game"));
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();
  ASSERT_TRUE(scenes().unload("game"));
  frame();
  EXPECT_EQ(engine.activeScene(), scenes().sceneIndex("stage"));
  EXPECT_EQ(engine.instantiate(*db.templ("Zombie"))->scene(), scenes().sceneIndex("stage"));
}

TEST_F(Scenes, ReloadWhileUnloadingGivesAFreshCopyAndTheOldOneStillGoes) {
  ASSERT_TRUE(scenes().loadNow("game"));
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();
  const int first = scenes().sceneIndex("stage");
  const ObjectRef oldRock = engine.findAny("Rock");

  ASSERT_TRUE(scenes().unload("stage"));
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();

  EXPECT_FALSE(oldRock);
  const int second = scenes().sceneIndex("stage");
  EXPECT_GT(second, first) << "indices are never reused";
  EXPECT_EQ(copiesOf("Rock"), std::vector<int>{second});
  EXPECT_EQ(scenes().loadedScenes(), (Names{"game", "stage"}));

  // The same again within one frame, with a replacing reload: the old copy
  // goes and the fresh one is the only scene left.
  const ObjectRef secondRock = engine.findAny("Rock");
  ASSERT_TRUE(scenes().unload("stage"));
  ASSERT_TRUE(scenes().load("stage"));
  frame();
  EXPECT_FALSE(secondRock);
  EXPECT_EQ(scenes().loadedScenes(), Names{"stage"});
  EXPECT_GT(scenes().sceneIndex("stage"), second);
  EXPECT_EQ(copiesOf("Rock"), std::vector<int>{scenes().sceneIndex("stage")});
}

TEST_F(Scenes, UnloadAskedAfterAQueuedLoadTakesThatCopyToo) {
  ASSERT_TRUE(scenes().loadNow("game"));
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  ASSERT_TRUE(scenes().unload("stage"));  // stage isn't loaded yet, but is on its way
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  frame();
  EXPECT_EQ(copiesOf("Rock").size(), 1u);
  EXPECT_EQ(scenes().loadedScenes(), (Names{"game", "stage"}));
}

TEST_F(Scenes, UnknownOrNotLoadedSceneIsLoggedAndChangesNothing) {
  ASSERT_TRUE(scenes().loadNow("game"));
  const int game = scenes().sceneIndex("game");
  const std::size_t objects = engine.objectCount();
  const std::size_t sceneEvents = events("scene").size();

  const struct {
    const char* what;
    bool (SceneManager::*call)(const std::string&);
    const char* name;
  } cases[] = {
      {"load", &SceneManager::load, "nowhere"},
      {"additive", &SceneManager::loadAdditive, "nowhere"},
      {"load now", &SceneManager::loadNow, "nowhere"},
      {"unload unknown", &SceneManager::unload, "nowhere"},
      {"unload not loaded", &SceneManager::unload, "stage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t logs = events("log").size();
    EXPECT_FALSE((scenes().*c.call)(c.name));
    EXPECT_EQ(scenes().pendingCount(), 0u);
    frame();
    EXPECT_EQ(events("log").size(), logs + 1);
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_EQ(scenes().loadedScenes(), Names{"game"});
    EXPECT_EQ(engine.activeScene(), game);
  }
  EXPECT_EQ(events("scene").size(), sceneEvents);
  EXPECT_TRUE(Piece::destroyed.empty());
}

TEST_F(Scenes, ChangesAreTracedInRequestOrderWhenApplied) {
  ASSERT_TRUE(scenes().loadNow("game"));
  frame();
  ASSERT_TRUE(scenes().loadAdditive("stage"));
  ASSERT_TRUE(scenes().loadAdditive("ending"));
  ASSERT_TRUE(scenes().unload("stage"));
  EXPECT_EQ(events("scene").size(), 1u) << "queued requests are not traced yet";
  frame();

  const auto ev = events("scene");
  const std::vector<std::pair<std::string, std::string>> want = {
      {"load", "game"}, {"additive", "stage"}, {"additive", "ending"}, {"unload", "stage"}};
  ASSERT_EQ(ev.size(), want.size());
  for (std::size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i]["action"], want[i].first);
    EXPECT_EQ(ev[i]["name"], want[i].second);
  }
  EXPECT_EQ(ev[0]["frame"], 0);
  EXPECT_EQ(ev[3]["frame"], 2);
  EXPECT_EQ(scenes().loadedScenes(), (Names{"game", "ending"}));
}

TEST_F(Scenes, LoadsAskedForWhileLoadingWaitForTheNextFrame) {
  ASSERT_TRUE(scenes().load("chain"));  // its awake() asks for "stage"
  frame();
  EXPECT_EQ(scenes().loadedScenes(), Names{"chain"});
  EXPECT_EQ(scenes().pendingCount(), 1u);
  frame();
  EXPECT_EQ(scenes().loadedScenes(), (Names{"chain", "stage"}));
}

TEST_F(Scenes, SceneThatFailsToInstantiateIsLoggedAndLeavesNothingBehind) {
  db.scenes["broken"] = sceneOf(
      "broken", {obj("Half", {piece("half")}), obj("Bad", {ComponentDesc{"NoSuchType", {}}})});
  ASSERT_TRUE(scenes().loadNow("game"));
  ASSERT_TRUE(scenes().loadAdditive("broken"));
  const std::size_t objects = engine.objectCount();
  frame();
  EXPECT_FALSE(scenes().isLoaded("broken"));
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_TRUE(copiesOf("Half").empty());
  ASSERT_FALSE(events("log").empty());
  EXPECT_NE(events("log").back()["message"].get<std::string>().find("broken"), std::string::npos);
}

}  // namespace
}  // namespace fl
