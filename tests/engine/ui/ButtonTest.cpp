/*
 * Checks how a button's "onClick" list turns into effects. Each test builds a small scene
 * description in memory, instantiates it through the content database, then clicks the "Go" button
 * and looks at what changed. Operations are observed through a recording component, and
 * activations through the active state of the root objects. The last test never clicks: it expects
 * bad action lists to be refused while the scene is being instantiated.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"

namespace fl {
namespace {

using nlohmann::json;

// Records the operations buttons call on it, in order.
class Counter : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Bump() { calls.push_back("Bump"); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  // These strings are what an action's "op" must spell. The three signatures cover no argument, a
  // number and a string.
  static void reflect(TypeBuilder<Counter>& t) {
    t.op("Bump", &Counter::Bump).op("Add", &Counter::Add).op("Say", &Counter::Say);
  }
};

// With only a name given, the result is an active object with no components or children.
ObjectDesc obj(std::string name, std::vector<ComponentDesc> comps = {},
               std::vector<ObjectDesc> kids = {}, bool active = true) {
  ObjectDesc d;
  d.name = std::move(name);
  d.components = std::move(comps);
  d.children = std::move(kids);
  d.active = active;
  d.file = "scenes/hud.json";
  return d;
}

class ButtonActions : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineTypes();
    // SetUp runs before each test, but the static flag lets Counter be registered just once per
    // process.
    static bool registered = false;
    if (!registered) registerType<Counter>("Counter");
    registered = true;
    engine.setLogToStderr(false);
  }
  // A scene whose "Go" button carries `actions`; "Counter" records calls on
  // it, and Go's own object has a Counter too.
  SceneDesc scene(json actions) {
    SceneDesc s;
    s.name = "hud";
    s.file = "scenes/hud.json";
    // The tests index roots by this order: 0 Canvas, 1 Counter, 2 Panel, 3 Hidden. Go is a child
    // of Canvas, so it is reached with findChild.
    s.roots.push_back(obj("Canvas", {{"Canvas", json::object()}},
                          {obj("Go", {{"Button", {{"onClick", actions}}}, {"Counter", {}}})}));
    s.roots.push_back(obj("Counter", {{"Counter", {}}}));
    s.roots.push_back(obj("Panel"));
    s.roots.push_back(obj("Hidden", {}, {}, false));
    return s;
  }
  Engine engine;
  ContentDB db;
};

TEST_F(ButtonActions, ClickRunsEveryActionInOrder) {
  auto roots = db.instantiateScene(engine,
                                   scene(json::array({
                                       {{"target", "Counter"}, {"op", "Add"}, {"arg", 2}},
                                       {{"deactivate", "Panel"}},
                                       {{"activate", "Hidden"}},
                                       {{"target", "Counter"}, {"op", "Say"}, {"arg", "hi"}},
                                       {{"op", "Bump"}},
                                   })),
                                   0);
  SceneObject* go = roots[0]->findChild("Go");
  ASSERT_NE(go, nullptr);
  go->getComponent<Button>()->click();
  // The Bump action names no target, so it lands on the Counter beside the button and must not
  // show up in this list.
  EXPECT_EQ(roots[1]->getComponent<Counter>()->calls,
            (std::vector<std::string>{"Add 2", "Say hi"}));
  EXPECT_EQ(go->getComponent<Counter>()->calls, std::vector<std::string>{"Bump"});
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_TRUE(roots[3]->activeInHierarchy());
}

TEST_F(ButtonActions, DeadTargetIsSkippedAndTheRestStillRun) {
  auto roots = db.instantiateScene(engine,
                                   scene(json::array({
                                       {{"target", "Counter"}, {"op", "Bump"}},
                                       {{"deactivate", "Panel"}},
                                   })),
                                   0);
  Button* go = roots[0]->findChild("Go")->getComponent<Button>();
  // The button is fetched first and its target destroyed afterwards, so the click meets an action
  // whose object is gone. Panel going inactive shows that the later action still ran.
  engine.destroyImmediate(*roots[1]);
  go->click();
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_EQ(go->clicks(), 1);
}

TEST_F(ButtonActions, NonInteractableButtonDoesNothing) {
  auto roots = db.instantiateScene(engine, scene(json::array({{{"deactivate", "Panel"}}})), 0);
  Button* go = roots[0]->findChild("Go")->getComponent<Button>();
  go->interactable = false;
  go->click();
  EXPECT_TRUE(roots[2]->activeSelf());
  EXPECT_EQ(go->clicks(), 0);
}

TEST_F(ButtonActions, BadActionsAreContentErrorsNamingTheField) {
  const struct {
    const char* what;
    json action;
    // A fragment the error message must contain, tying the failure to that case's own mistake.
    const char* says;
  } cases[] = {
      {"unknown operation", {{"target", "Counter"}, {"op", "Nope"}}, "Nope"},
      {"argument of the wrong kind", {{"target", "Counter"}, {"op", "Add"}, {"arg", "x"}}, "Add"},
      {"no operation", {{"target", "Counter"}}, "op"},
      {"path naming nothing", {{"deactivate", "Nowhere"}}, "Nowhere"},
      {"unknown key", {{"activate", "Panel"}, {"delay", 1}}, "delay"},
      {"two kinds at once", {{"activate", "Panel"}, {"op", "Bump"}}, "either"},
      {"not an object", json("Panel"), "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      db.instantiateScene(engine, scene(json::array({c.action})), 0);
      // Reached only if instantiation didn't throw. The failure is non-fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string m = e.what();
      // Besides the detail, the message must lead to the place: file, object, then field.
      EXPECT_NE(m.find("scenes/hud.json"), std::string::npos) << m;
      EXPECT_NE(m.find("Go"), std::string::npos) << m;
      EXPECT_NE(m.find("onClick"), std::string::npos) << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace fl
