/*
 * Builds object descriptions in memory, instantiates them through a ContentDB that loads no files,
 * and checks the resulting trees. The helpers assemble descriptions whose Linker components name
 * other objects by path. Each Linker writes what it sees in its callbacks to a shared log, so
 * comparing that log proves both the callback order and that references were set first. The
 * fixture clears the log before each test, since it outlives any one engine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Probes.h"
#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"
#include "engine/runtime/Engine.h"

namespace fl {
namespace {

using nlohmann::json;
using test::Linker;
using test::probeLog;

ComponentDesc comp(std::string type, json fields = json::object()) {
  return ComponentDesc{std::move(type), std::move(fields)};
}

// Children are given by value, so nested calls build a whole tree. The file name is only a label
// here; nothing opens it.
ObjectDesc obj(std::string name, std::vector<ComponentDesc> comps = {},
               std::vector<ObjectDesc> kids = {}, bool active = true) {
  ObjectDesc d;
  d.name = std::move(name);
  d.components = std::move(comps);
  d.children = std::move(kids);
  d.active = active;
  d.file = "test.json";
  return d;
}

class Instantiate : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerProbes();
    probeLog().clear();
    engine.setLogToStderr(false);
  }
  Engine engine;
  ContentDB db;
};

// Returns log.size() when the entry is missing, so "less than size" means logged and "equal to
// size" means never logged.
std::size_t indexOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

TEST_F(Instantiate, SceneWiresReferencesAcrossRootsAndChildrenBeforeAnyCallback) {
  SceneDesc scene;
  scene.name = "s";
  // "B/Inner" lies in a root that comes later in the list, so wiring can only happen once every
  // root exists. Kid starts inactive but must still be findable as a reference.
  scene.roots.push_back(obj("A", {comp("Linker", {{"label", "a"}, {"target", "B/Inner"}})},
                            {obj("Kid", {comp("Linker", {{"label", "kid"}})}, {}, false)}));
  // The inner {"Kid", "B"} becomes a JSON array, because its elements are plain strings and not
  // key-value pairs.
  scene.roots.push_back(obj(
      "B", {},
      {obj("Inner",
           {comp("Linker", {{"label", "inner"}, {"target", "A"}, {"others", {"Kid", "B"}}})})}));

  const auto roots = db.instantiateScene(engine, scene, 3);
  ASSERT_EQ(roots.size(), 2u);
  SceneObject* inner = roots[1]->findChild("Inner");
  SceneObject* kid = roots[0]->findChild("Kid");
  ASSERT_TRUE(inner && kid);

  auto* a = roots[0]->getComponent<Linker>();
  auto* in = inner->getComponent<Linker>();
  EXPECT_EQ(a->target.get(), inner);
  EXPECT_EQ(in->target.get(), roots[0]);
  ASSERT_EQ(in->others.size(), 2u);
  EXPECT_EQ(in->others[0].get(), kid);
  EXPECT_EQ(in->others[1].get(), roots[1]);

  // The reference across roots was already set when the first root woke up.
  const auto& log = probeLog();
  EXPECT_LT(indexOf(log, "a:awake:Inner"), log.size());
  EXPECT_LT(indexOf(log, "inner:awake:A"), log.size());
  EXPECT_EQ(indexOf(log, "kid:awake:null"), log.size()) << "an inactive child must not wake";
  EXPECT_FALSE(kid->activeSelf());
  EXPECT_TRUE(roots[0]->activeInHierarchy());
  for (SceneObject* o : {roots[0], roots[1], inner, kid}) EXPECT_EQ(o->scene(), 3);
}

TEST_F(Instantiate, AwakeOfAllComponentsOfAnObjectPrecedesItsOnEnableAndParentsGoFirst) {
  // Two components on the parent tell the orders apart: waking and enabling one at a time would
  // log p1:enable before p2:awake.
  ObjectDesc d = obj("P", {comp("Linker", {{"label", "p1"}}), comp("Linker", {{"label", "p2"}})},
                     {obj("C", {comp("Linker", {{"label", "c"}, {"target", "P"}})})});
  db.instantiate(engine, d, nullptr, 0);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"p1:awake:null", "p2:awake:null", "p1:enable",
                                                  "p2:enable", "c:awake:P", "c:enable"}));
}

TEST_F(Instantiate, InactiveRootRunsNothingUntilActivatedButHasItsFields) {
  // The path may begin with the root's own name, as in "R/Child".
  ObjectDesc d = obj("R", {comp("Linker", {{"label", "r"}, {"target", "R/Child"}, {"number", 7}})},
                     {obj("Child")}, false);
  SceneObject* r = db.instantiate(engine, d, nullptr, 0);
  EXPECT_TRUE(probeLog().empty());
  EXPECT_FALSE(r->activeSelf());
  EXPECT_EQ(r->getComponent<Linker>()->number, 7);
  // Activation runs the postponed callbacks, awake before enable, with the target already set.
  r->setActive(true);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"r:awake:Child", "r:enable"}));
}

TEST_F(Instantiate, UnderAnActiveParentTheCopyStillWakesOnlyOnceWired) {
  // The holder is already active, so attaching the copy before wiring it would log "t:awake:null".
  SceneObject& holder = engine.createObject("Holder");
  ObjectDesc d = obj("T", {comp("Linker", {{"label", "t"}, {"target", "Leaf"}})}, {obj("Leaf")});
  SceneObject* t = db.instantiate(engine, d, &holder, -1);
  EXPECT_EQ(t->parent(), &holder);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"t:awake:Leaf", "t:enable"}));
}

TEST_F(Instantiate, TemplateCopiesAreIndependentAndPointIntoThemselves) {
  // Root and child point at each other. Both copies use the same names, so lookups must stay
  // within the copy being built.
  ObjectDesc t = obj("Zombie", {comp("Linker", {{"label", "z"}, {"target", "Body"}})},
                     {obj("Body", {comp("Linker", {{"label", "b"}, {"target", "Zombie"}})})});
  SceneObject* one = db.instantiate(engine, t, nullptr, 0);
  SceneObject* two = db.instantiate(engine, t, nullptr, 0);
  ASSERT_NE(one, two);
  for (SceneObject* copy : {one, two}) {
    SceneObject* body = copy->findChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(copy->getComponent<Linker>()->target.get(), body);
    EXPECT_EQ(body->getComponent<Linker>()->target.get(), copy);
  }
  // 0 is the Linker's default, so a 5 here would mean the copies share state.
  one->getComponent<Linker>()->number = 5;
  EXPECT_EQ(two->getComponent<Linker>()->number, 0);
}

TEST_F(Instantiate, TransformAndTagComeFromTheDescription) {
  ObjectDesc d = obj("O", {}, {obj("C")});
  d.tag = "box";
  d.position = {1, 2, 3};
  d.rotation = {0, 180, 30};
  d.scale = {2, 2, 1};
  d.children[0].position = {1, 0, 0};
  SceneObject* o = db.instantiate(engine, d, nullptr, 0);
  EXPECT_EQ(o->tag(), "box");
  EXPECT_EQ(o->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(o->euler(), (Vec3{0, 180, 30}));
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 1}));
  // The child's position stays relative: the parent's offset and its scale of 2 don't alter the
  // stored (1, 0, 0).
  EXPECT_EQ(o->child(0)->localPosition(), (Vec3{1, 0, 0}));
}

// The bad reference sits on a child, so the failure comes after there is a parent to undo. The
// count must return to its earlier value, and the empty log shows that nothing woke. The error
// names the object by its path from the root and the field as type.field.
TEST_F(Instantiate, ABrokenDescriptionThrowsAndLeavesNoObjectBehind) {
  const std::size_t before = engine.objectCount();
  ObjectDesc d = obj("R", {}, {obj("C", {comp("Linker", {{"target", "Nowhere"}})})});
  try {
    db.instantiate(engine, d, nullptr, 0);
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.object(), "R/C");
    EXPECT_EQ(e.field(), "Linker.target");
  }
  EXPECT_EQ(engine.objectCount(), before);
  EXPECT_TRUE(probeLog().empty());
}

}  // namespace
}  // namespace fl
