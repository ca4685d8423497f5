/*
 * Builds small scenes of box and circle colliders, steps them, and checks which contacts begin,
 * who is told and in what order. Probes on the objects append "label<-other" lines to one shared
 * log, and most tests compare that log as a whole, clearing it where a new phase starts. Changes
 * to transforms, shapes, flags or layers are made between steps or inside a handler, and their
 * effect is read after a following step. Separation writes nothing to the log, so it is checked
 * through touching() and contactCount(). Later tests cover world transforms, layer filtering, heap
 * use, and still colliders moved through their ancestors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "ContactProbe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/runtime/Engine.h"
#include "tests/support/CaseName.h"
#include "tests/support/CountingNew.h"

namespace fl {
namespace {

using test::ContactProbe;
using test::probeLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kDt = 1 / 60.f;

class Contacts : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setLogToStderr(false);
    // The log outlives the fixture, unlike the engine, so lines from an earlier test would
    // otherwise show up in this one.
    probeLog().clear();
  }

  // An object at (x, y) with a box collider and a probe labelled by its name.
  SceneObject& box(const std::string& name, float x, float y, Vec2 size = {1, 1},
                   SceneObject* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.setLocalPosition({x, y, 0});
    o.addComponent<BoxCollider>().setSize(size);
    o.addComponent<ContactProbe>().label = name;
    return o;
  }
  // The object must have a probe, as the result is dereferenced unchecked. When it has two, this
  // gives the first one added, which the deactivation test relies on.
  static ContactProbe& probe(SceneObject& o) { return *o.getComponent<ContactProbe>(); }
  // Asks for the base type, so it finds a box or a circle alike.
  static Collider& collider(SceneObject& o) { return *o.getComponent<Collider>(); }

  Engine engine;
};

TEST_F(Contacts, BeginIsReportedOnceToBothSidesWithTheOtherCollider) {
  SceneObject& a = box("a", 0, 0);
  // Unit boxes half a unit apart on both axes overlap by 0.5 on each, while "far" starts at x 4.5,
  // well clear of both.
  SceneObject& b = box("b", 0.5f, 0.5f);
  b.setTag("Zombie");
  box("far", 5, 0);

  engine.step(kDt);
  // One contact makes two calls, and the side whose collider joined first hears first.
  EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a"));
  ASSERT_EQ(probe(a).others.size(), 1u);
  EXPECT_EQ(probe(a).others[0], &collider(b));
  EXPECT_EQ(&probe(a).others[0]->object(), &b);
  EXPECT_TRUE(probe(a).others[0]->object().compareTag("Zombie"));
  EXPECT_EQ(probe(b).others[0], &collider(a));

  // Staying in contact, even while moving inside it, reports nothing more.
  for (int i = 0; i < 5; ++i) {
    // x runs from 0.5 down to 0.1, so b moves at each step but never leaves a.
    b.setLocalPosition({0.5f - 0.1f * i, 0.5f, 0});
    engine.step(kDt);
  }
  EXPECT_EQ(probeLog().size(), 2u);
  EXPECT_TRUE(engine.physics().touching(collider(a), collider(b)));
  // Counts pairs, not sides: one contact here, though the log holds two lines.
  EXPECT_EQ(engine.physics().contactCount(), 1u);
}

TEST_F(Contacts, SeparatingAndMeetingAgainReportsAgain) {
  SceneObject& a = box("a", 0, 0);
  // At 0.9 the unit boxes overlap by 0.1; moving b to 3 then opens a gap of 2.
  SceneObject& b = box("b", 0.9f, 0);
  engine.step(kDt);
  b.setLocalPosition({3, 0, 0});
  engine.step(kDt);
  EXPECT_FALSE(engine.physics().touching(collider(a), collider(b)));
  EXPECT_EQ(engine.physics().contactCount(), 0u);
  // Moving the other side this time: either side's motion counts.
  a.setLocalPosition({2.5f, 0, 0});
  // a now spans 2 to 3 and b still spans 2.5 to 3.5, so they meet again although b has not moved.
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a", "a<-b", "b<-a"));
}

TEST_F(Contacts, CreepingInAndOutByHairsIsSeenEveryTime) {
  // Moves far smaller than the broad phase's margins: begin and separation
  // must still be found exactly when the shapes meet and part.
  SceneObject& a = box("a", 0, 0);
  // Two unit boxes meet when their centres are 1 apart, so this start leaves a gap of 0.02.
  SceneObject& b = box("b", 1.02f, 0);
  struct Move {
    float x;
    bool touching;
  };
  // Each x is a hair to one side of 1: 1.01 leaves a gap of 0.01 and 0.99 overlaps by 0.01. The
  // step from 0.99 to 0.98 stays in contact and must not count as a new begin.
  const Move moves[] = {{1.01f, false}, {0.99f, true},  {0.98f, true},
                        {1.01f, false}, {0.995f, true}, {1.005f, false}};
  engine.step(kDt);
  EXPECT_FALSE(engine.physics().touching(collider(a), collider(b)));
  for (const Move& m : moves) {
    b.setLocalPosition({m.x, 0, 0});
    engine.step(kDt);
    EXPECT_EQ(engine.physics().touching(collider(a), collider(b)), m.touching) << "at " << m.x;
  }
  EXPECT_EQ(probeLog().size(), 2u * 2u) << "two begins: at 0.99 and at 0.995";
}

TEST_F(Contacts, LeavingAndComingBackWhileOverlappingReportsAgain) {
  // Each case takes b out of the contact and brings it back without moving it. For the layer case
  // setLayer alone does both, so its comeBack is empty: the pair may still meet on the new layer,
  // and the change itself must start a new contact.
  struct Case {
    const char* what;
    void (*leave)(SceneObject& o);
    void (*comeBack)(SceneObject& o);
  };
  const Case cases[] = {
      {"collider disabled", [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); },
       [](SceneObject& o) { o.getComponent<Collider>()->setEnabled(true); }},
      {"object deactivated", [](SceneObject& o) { o.setActive(false); },
       [](SceneObject& o) { o.setActive(true); }},
      {"parent deactivated", [](SceneObject& o) { o.parent()->setActive(false); },
       [](SceneObject& o) { o.parent()->setActive(true); }},
      {"layer changed", [](SceneObject& o) { o.getComponent<Collider>()->setLayer("other"); },
       [](SceneObject&) {}},
  };
  for (const Case& c : cases) {
    // Without the step between, no step ever sees the pair apart, yet the return must still be
    // reported as a new contact.
    for (const bool stepBetween : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (stepBetween ? ", a step while away" : ", same frame"));
      // A fresh engine for each run keeps colliders of earlier cases out, but the log is shared
      // and has to be cleared by hand.
      Engine e;
      e.setLogToStderr(false);
      probeLog().clear();
      SceneObject& a = e.createObject("a");
      a.addComponent<BoxCollider>();
      a.addComponent<ContactProbe>().label = "a";
      SceneObject& parent = e.createObject("parent");
      // b sits under a parent so that one case can switch it off from above, without touching b
      // itself.
      SceneObject& b = e.createObject("b", &parent);
      b.addComponent<CircleCollider>();
      b.addComponent<ContactProbe>().label = "b";
      e.step(kDt);
      ASSERT_EQ(probeLog().size(), 2u);

      c.leave(b);
      if (stepBetween) e.step(kDt);
      c.comeBack(b);
      e.step(kDt);
      // The extra step shows that the renewed contact is reported once and not again while it
      // lasts.
      e.step(kDt);
      EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a", "a<-b", "b<-a"));
    }
  }
}

TEST_F(Contacts, OnlyEnabledCollidersOfActiveObjectsTakePart) {
  SceneObject& a = box("a", 0, 0);
  // All three boxes share one spot, so nothing but the flag and the active state can keep them
  // from touching.
  SceneObject& off = box("off", 0, 0);
  collider(off).setEnabled(false);
  SceneObject& inactive = box("inactive", 0, 0);
  inactive.setActive(false);
  engine.step(kDt);
  EXPECT_THAT(probeLog(), IsEmpty());
  // Colliders that are switched off, or whose object is inactive, are not counted at all.
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
  EXPECT_TRUE(collider(a).inWorld());
  EXPECT_FALSE(collider(off).inWorld());
  EXPECT_FALSE(collider(inactive).inWorld());
}

TEST_F(Contacts, PairsAreDeliveredInTheOrderTheCollidersJoined) {
  // Creation order z, x, y; x then joins again later, so it counts as last.
  SceneObject& z = box("z", 0, 0);
  SceneObject& x = box("x", 0.2f, 0);
  box("y", 0.4f, 0);
  // Leaving and rejoining before the first step is enough to move x to the end of the order.
  x.setActive(false);
  x.setActive(true);
  engine.step(kDt);
  // The join order is now z, y, x. Pairs are sorted by their earlier member and then by the later
  // one, giving z-y, z-x, y-x, and within each pair the earlier member hears first.
  EXPECT_THAT(probeLog(), ElementsAre("z<-y", "y<-z", "z<-x", "x<-z", "y<-x", "x<-y"));
  (void)z;
}

TEST_F(Contacts, AnObjectDeactivatedByAHandlerGetsNoFurtherContactsThatStep) {
  SceneObject& a = box("a", 0, 0);
  // A second component on a: it must not hear of the contact once a is off.
  a.addComponent<ContactProbe>().label = "a2";
  SceneObject& b = box("b", 0.3f, 0);
  box("c", -0.3f, 0);
  // Runs after the probe has logged its line, so "a<-b" is in the log before a goes inactive.
  probe(a).onContact = [&a](Collider&) { a.setActive(false); };

  engine.step(kDt);
  // a hears of b and goes: nothing more for a (not its second component, not
  // its contact with c). Only the object that went is silenced: b and c did
  // touch a this step, so they still hear of it, and can see it is inactive.
  EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a", "c<-a", "b<-c", "c<-b"));
  ASSERT_EQ(probe(b).others.size(), 2u);
  EXPECT_EQ(&probe(b).others[0]->object(), &a);
  EXPECT_FALSE(probe(b).others[0]->object().activeInHierarchy());
  probeLog().clear();

  // Without this a would switch itself off again at its first contact.
  probe(a).onContact = nullptr;
  a.setActive(true);
  engine.step(kDt);
  // By rejoining, a has become the last to join, so b and c now hear before it. The contact of b
  // with c never ended and is not repeated.
  EXPECT_THAT(probeLog(), ElementsAre("b<-a", "a<-b", "a2<-b", "c<-a", "a<-c", "a2<-c"));
}

TEST_F(Contacts, HandlersMayDestroyDisableAndSpawnMidDelivery) {
  SceneObject& a = box("a", 0, 0);
  SceneObject& b = box("b", 0.3f, 0);
  SceneObject& c = box("c", -0.3f, 0);
  SceneObject* spawned = nullptr;
  probe(a).onContact = [&](Collider& other) {
    // Only the contact with b may trigger the changes. In the second step a also meets the spawned
    // box, and without this guard the handler would destroy c a second time.
    if (&other.object() != &b) return;
    // The contact of a with c is still waiting for delivery here; it has to vanish with c instead
    // of reaching a destroyed object.
    engine.destroyImmediate(c);
    collider(b).setEnabled(false);
    // Joins at a spot where it overlaps a, but the contacts of this step are already settled.
    spawned = &box("spawned", 0.1f, 0);
  };
  engine.step(kDt);
  // b's collider was switched off by a's handler: b hears nothing.
  EXPECT_THAT(probeLog(), ElementsAre("a<-b"));
  ASSERT_NE(spawned, nullptr);

  // The spawned collider takes part from the next step on.
  probeLog().clear();
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("a<-spawned", "spawned<-a"));
  // a and the spawned box: c is destroyed and b's collider is still off.
  EXPECT_EQ(engine.physics().colliderCount(), 2u);
}

TEST_F(Contacts, ADestroyedColliderLeavesTheWorld) {
  SceneObject& a = box("a", 0, 0);
  SceneObject& b = box("b", 0.5f, 0);
  engine.step(kDt);
  // Unlike destroyImmediate this is only a request, so the results are checked after the step that
  // follows.
  engine.destroy(b);
  engine.step(kDt);
  EXPECT_EQ(engine.physics().colliderCount(), 1u);
  EXPECT_EQ(engine.physics().contactCount(), 0u);
  // A new box at the very place of the destroyed one must count as a new contact, not as the old
  // one going on.
  box("b2", 0.5f, 0);
  a.setLocalPosition({0.1f, 0, 0});
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a", "a<-b2", "b2<-a"));
}

// --- geometry -----------------------------------------------------------------

struct ShapeCase {
  // Serves both as the text printed for a failing case and as the source of the test's name.
  const char* what;
  Vec3 position, euler, scale{1, 1, 1};
  Vec3 parentPosition, parentEuler, parentScale{1, 1, 1};
  // In the box's own space, before its scale and rotation and those of its parent.
  Vec2 size, offset;
  Vec2 point;  // where a tiny probe circle sits
  bool touches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; otherwise the parameter would be printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.what;
}

// Adds a parameter to the Contacts fixture, so the cases share its engine and helpers.
class Shapes : public Contacts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, ABoxFollowsItsOwnersWorldTransform) {
  const ShapeCase& c = GetParam();
  SceneObject& parent = engine.createObject("parent");
  parent.setLocalPosition(c.parentPosition);
  parent.setLocalEuler(c.parentEuler);
  // The parent's scale acts on the child's position as well as its size. With scale 2 a unit box
  // at x 1 lands at 2 with half-width 1, so it reaches 3 and covers the point at 2.9.
  parent.setLocalScale(c.parentScale);
  SceneObject& o = engine.createObject("box", &parent);
  o.setLocalPosition(c.position);
  // The Z turn acts before the Y turn. With Y 180 and Z 30 an offset of (3, 0) first becomes (2.6,
  // 1.5), then Y flips x to give (-2.6, 1.5). The other order would give (-2.6, -1.5), which a
  // separate case rules out.
  o.setLocalEuler(c.euler);
  o.setLocalScale(c.scale);
  auto& bc = o.addComponent<BoxCollider>();
  bc.setSize(c.size);
  bc.setOffset(c.offset);
  SceneObject& p = engine.createObject("point");
  p.setLocalPosition({c.point.x, c.point.y, 0});
  // Small enough to act as a point, but it still widens the reach by 0.05. With x scale 3 the box
  // ends at 1.5: the point at 1.6 reaches back to 1.55 and misses, so expected misses need more
  // than that margin.
  p.addComponent<CircleCollider>().setRadius(0.05f);
  engine.step(kDt);
  // Asks the world directly, because neither object carries a probe to log the contact.
  EXPECT_EQ(engine.physics().touching(bc, collider(p)), c.touches);
}

// A long thin box: 4 wide, 0.5 high, unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Transforms, Shapes,
    ::testing::Values(
        ShapeCase{
            "plain, inside", {}, {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {4, 0.5f}, {}, {1.8f, 0}, true},
        ShapeCase{
            "plain, above", {}, {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {4, 0.5f}, {}, {0, 1}, false},
        ShapeCase{"turned 90, above",
                  {},
                  {0, 0, 90},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {4, 0.5f},
                  {},
                  {0, 1.8f},
                  true},
        ShapeCase{"turned 90, beside",
                  {},
                  {0, 0, 90},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {4, 0.5f},
                  {},
                  {1.8f, 0},
                  false},
        ShapeCase{"turned 45, on the diagonal",
                  {},
                  {0, 0, 45},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {4, 0.5f},
                  {},
                  {1.2f, 1.2f},
                  true},
        ShapeCase{"turned 45, off it",
                  {},
                  {0, 0, 45},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {4, 0.5f},
                  {},
                  {1.2f, -1.2f},
                  false},
        ShapeCase{"offset", {}, {}, {1, 1, 1}, {}, {}, {1, 1, 1}, {1, 1}, {3, 0}, {3, 0}, true},
        ShapeCase{"offset, not at origin",
                  {},
                  {},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {0, 0},
                  false},
        ShapeCase{"Y 180 mirrors the offset",
                  {},
                  {0, 180, 0},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {-3, 0},
                  true},
        ShapeCase{"Y 180, not unmirrored",
                  {},
                  {0, 180, 0},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {3, 0},
                  false},
        ShapeCase{"Y 180 and Z 30",
                  {},
                  {0, 180, 30},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {-2.6f, 1.5f},
                  true},
        ShapeCase{"Y 180 and Z 30, not Z mirrored",
                  {},
                  {0, 180, 30},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {-2.6f, -1.5f},
                  false},
        ShapeCase{"negative x scale mirrors",
                  {},
                  {},
                  {-1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {3, 0},
                  {-3, 0},
                  true},
        ShapeCase{
            "scale grows it", {}, {}, {3, 1, 1}, {}, {}, {1, 1, 1}, {1, 1}, {}, {1.4f, 0}, true},
        ShapeCase{
            "scale, just past", {}, {}, {3, 1, 1}, {}, {}, {1, 1, 1}, {1, 1}, {}, {1.6f, 0}, false},
        ShapeCase{"parent moves it",
                  {1, 0, 0},
                  {},
                  {1, 1, 1},
                  {10, 0, 0},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {11, 0},
                  true},
        ShapeCase{"parent turns it",
                  {2, 0, 0},
                  {},
                  {1, 1, 1},
                  {},
                  {0, 0, 90},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {0, 2},
                  true},
        ShapeCase{"parent turns it, not unturned",
                  {2, 0, 0},
                  {},
                  {1, 1, 1},
                  {},
                  {0, 0, 90},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {2, 0},
                  false},
        ShapeCase{"parent scales it",
                  {1, 0, 0},
                  {},
                  {1, 1, 1},
                  {},
                  {},
                  {2, 2, 1},
                  {1, 1},
                  {},
                  {2.9f, 0},
                  true},
        ShapeCase{"parent mirrors it",
                  {2, 0, 0},
                  {},
                  {1, 1, 1},
                  {},
                  {0, 180, 0},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {-2, 0},
                  true},
        ShapeCase{"zero scale touches nothing",
                  {},
                  {},
                  {0, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {0, 0},
                  false},
        ShapeCase{"tilted edge-on touches nothing",
                  {},
                  {90, 0, 0},
                  {1, 1, 1},
                  {},
                  {},
                  {1, 1, 1},
                  {1, 1},
                  {},
                  {0, 0},
                  false}),
    test::NameFromWhat{});

TEST_F(Contacts, ACircleMeetsABoxCornerOnlyWhereItReachesIt) {
  struct Case {
    Vec2 centre;
    float radius;
    Vec3 scale;
    bool touches;
  };
  // Box 2x2 at the origin: its corner (1, 1) is 0.42 from (1.3, 1.3) and
  // 0.57 from (1.4, 1.4). Both circles overlap the box's bounding square.
  const Case cases[] = {
      {{1.3f, 1.3f}, 0.5f, {1, 1, 1}, true},     {{1.4f, 1.4f}, 0.5f, {1, 1, 1}, false},
      {{1.4f, 1.4f}, 0.5f, {1, 1.2f, 1}, true},   // the larger scale sets the radius
      {{1.4f, 1.4f}, 0.5f, {-1.2f, 1, 1}, true},  // by its size, whatever its sign
      {{2.2f, 0}, 0.5f, {1, 3, 1}, true},         // stays round: y scale widens it in x too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "circle at " << c.centre.x << ", " << c.centre.y
                                      << " scale " << c.scale.x << ", " << c.scale.y);
    Engine e;
    SceneObject& b = e.createObject("box");
    auto& bc = b.addComponent<BoxCollider>();
    bc.setSize({2, 2});
    SceneObject& o = e.createObject("circle");
    o.setLocalPosition({c.centre.x, c.centre.y, 0});
    // The circle stays round and takes the larger of the x and y scales by absolute value. At
    // (1.4, 1.4) a scale of 1.2 makes the radius 0.6, more than the 0.57 to the corner. At (2.2,
    // 0) a y scale of 3 makes it 1.5, which reaches back to 0.7, inside the box's side at 1.
    o.setLocalScale(c.scale);
    auto& cc = o.addComponent<CircleCollider>();
    cc.setRadius(c.radius);
    e.step(kDt);
    EXPECT_EQ(e.physics().touching(bc, cc), c.touches);
  }
}

TEST_F(Contacts, ChangingTheShapeIsSeenAtTheNextStep) {
  SceneObject& a = box("a", 0, 0);
  box("b", 2, 0);
  engine.step(kDt);
  // The cast holds because box() gives its objects a BoxCollider and nothing else that is a
  // Collider.
  auto& bc = static_cast<BoxCollider&>(collider(a));
  // Half of 3.2 is 1.6, just past b's left side at 1.5; before, a ended at 0.5.
  bc.setSize({3.2f, 1});
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("a<-b", "b<-a"));
  // Shifts the shape and not the object: it now spans -4.6 to -1.4, clear of b.
  bc.setOffset({-3, 0});
  engine.step(kDt);
  EXPECT_EQ(engine.physics().contactCount(), 0u);
}

// --- layers -------------------------------------------------------------------

TEST_F(Contacts, TheLayerMatrixKeepsIgnoredPairsApart) {
  // Replaces the matrix before any collider exists, so the layer names set below are already known
  // to it.
  engine.physics().setLayerMatrix(
      parseLayerMatrix(nlohmann::json::parse(R"({"layers": ["default", "course", "character"],
                                 "ignore": [["course", "course"]]})"),
                       "physics.json"));
  SceneObject& tree1 = box("tree1", 0, 0);
  // The trees overlap by half a unit, so only the ignored course-course pair keeps them silent.
  SceneObject& tree2 = box("tree2", 0.5f, 0);
  collider(tree1).setLayer("course");
  collider(tree2).setLayer("course");
  // Overlaps both trees, which gives two contacts and four lines.
  SceneObject& skier = box("skier", 0.5f, 0.5f);
  collider(skier).setLayer("character");
  engine.step(kDt);
  EXPECT_THAT(probeLog(),
              ElementsAre("tree1<-skier", "skier<-tree1", "tree2<-skier", "skier<-tree2"));

  // A matrix that ignores the skier too drops its contacts without a word;
  // the trees, now allowed, meet at the next step.
  probeLog().clear();
  LayerMatrix m =
      parseLayerMatrix(nlohmann::json::parse(R"({"layers": ["default", "course", "character"],
                                 "ignore": [["character", "course"]]})"),
                       "physics.json");
  engine.physics().setLayerMatrix(m);
  // Checked before any step: setLayerMatrix itself drops the contacts that are no longer allowed,
  // and the trees' contact is not found until the next step.
  EXPECT_EQ(engine.physics().contactCount(), 0u);
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("tree1<-tree2", "tree2<-tree1"));
}

// --- cost -----------------------------------------------------------------------

// Counts contacts without storing anything, so it allocates nothing itself.
class ContactCounter : public Component {
 public:
  // One total for all the counters. Being static it keeps its value between uses, so the test
  // resets it after the warm-up.
  static inline int count = 0;
  void onTriggerEnter(Collider&) override { ++count; }
};

TEST_F(Contacts, ASteadyStepAllocatesNothing) {
  std::vector<SceneObject*> moving;
  for (int i = 0; i < 40; ++i) {
    SceneObject& still = engine.createObject("still");
    // Boxes 0.8 wide stand 1 apart and the circles are 0.6 across, so neighbours never touch and
    // circle i can meet only box i.
    still.setLocalPosition({static_cast<float>(i), 0, 0});
    still.addComponent<BoxCollider>().setSize({0.8f, 0.8f});
    // Only the boxes carry a counter, so a contact adds one and not two.
    still.addComponent<ContactCounter>();
    SceneObject& m = engine.createObject("moving");
    m.addComponent<CircleCollider>().setRadius(0.3f);
    m.setLocalPosition({static_cast<float>(i), 3, 0});
    moving.push_back(&m);
  }
  auto frame = [&](int f) {
    // Each moving circle sweeps down through its box, then jumps back up.
    for (SceneObject* m : moving) {
      Vec3 p = m->localPosition();
      // Falls from 3 to -2.9 over 60 frames and then starts again. Contact lasts roughly while y
      // is between 0.7 and -0.7, the box's half-height of 0.4 plus the radius of 0.3, so each
      // sweep has one begin and one end.
      p.y = 3.0f - static_cast<float>(f % 60) * 0.1f;
      m->setLocalPosition(p);
    }
    // Steps the physics alone, so allocations made elsewhere in an engine step do not enter the
    // count.
    engine.physics().step();
  };
  for (int f = 0; f < 120; ++f) frame(f);  // warm up: every vector at its size
  ContactCounter::count = 0;
  const std::size_t before = test::heapAllocations();
  // Exactly two full sweeps, the same path as in the warm-up, so contacts begin and end within the
  // measured span too.
  for (int f = 120; f < 240; ++f) frame(f);
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  // Two sweeps: each box is met once per sweep, not once per frame of contact.
  EXPECT_EQ(ContactCounter::count, 40 * 2);
}

// Colliders that stay still are not looked at again until a transform above
// them is written. Each case holds a collider on a grandchild ("c", at (0, 3)
// under "mid" under "rig") still for a while, then moves it onto the targets
// through one write path; the contact must begin at that very step.
TEST_F(Contacts, AStillColliderMovedThroughAnyAncestorIsSeenAtTheNextStep) {
  struct Case {
    const char* name;
    // Where the boxes named "t" stand. They must be clear of c at the start, and the move must
    // bring c onto exactly one of them.
    std::vector<Vec2> targets;
    std::function<void(SceneObject& rig, SceneObject& mid, SceneObject& c, SceneObject& other)>
        move;
  };
  const std::vector<Case> cases = {
      {"translate the root",
       {{3, 3}},
       [](auto& rig, auto&, auto&, auto&) {
         // Carries c from (0, 3) to (3, 3), two levels below the object that is written.
         rig.translate({3, 0, 0});
       }},
      {"local position of the root",
       {{3, 3}},
       [](auto& rig, auto&, auto&, auto&) {
         rig.setLocalPosition({3, 0, 0});
       }},
      {"world position of the parent",
       {{3, 3}},
       [](auto&, auto& mid, auto&, auto&) {
         mid.setPosition({3, 0, 0});
       }},
      {"turn the parent",
       {{3, 0}, {-3, 0}},
       [](auto&, auto& mid, auto&, auto&) {
         // Turns c's place from (0, 3) to (-3, 0). The target at (3, 0) stays clear, so only one
         // contact is logged.
         mid.setEuler({0, 0, 90});
       }},
      {"scale the root",
       {{0, 6}},
       [](auto& rig, auto&, auto&, auto&) {
         // Doubles c's height above the root from 3 to 6, and the box's own height with it.
         rig.setLocalScale({1, 2, 1});
       }},
      {"re-parent the parent",
       {{3, 3}},
       [](auto&, auto& mid, auto&, auto& other) { mid.setParent(&other, false); }},
      {"move the collider's own object",
       {{3, 3}},
       [](auto&, auto&, auto& c, auto&) {
         c.setLocalPosition({3, 3, 0});
       }},
      {"grow the collider",
       {{3, 3}},
       [](auto&, auto&, SceneObject& c, auto&) {
         // Half of 7 reaches x 3.5, past the target's left side at 2.5, without any transform
         // being written. The parameter type is spelled out because with auto& the call would need
         // the template keyword.
         c.getComponent<BoxCollider>()->setSize({7, 7});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    probeLog().clear();
    SceneObject& rig = engine.createObject("rig");
    SceneObject& mid = engine.createObject("mid", &rig);
    SceneObject& c = box("c", 0, 3, {1, 1}, &mid);
    SceneObject& other = engine.createObject("other");
    // Re-parenting with false keeps mid's local position, so mid lands here at (3, 0) and c at (3,
    // 3).
    other.setPosition({3, 0, 0});
    // Roots to clear away after the case. mid and c go with rig, or with other once they have been
    // re-parented.
    std::vector<SceneObject*> made{&rig, &other};
    for (Vec2 t : k.targets) made.push_back(&box("t", t.x, t.y));

    // Long enough at rest for c to count as still. The log must remain empty, or the move would
    // not be what begins the contact.
    for (int i = 0; i < 30; ++i) engine.step(kDt);
    EXPECT_THAT(probeLog(), IsEmpty());
    k.move(rig, mid, c, other);
    engine.step(kDt);
    EXPECT_THAT(probeLog(), ElementsAre("c<-t", "t<-c"));

    // All cases share the fixture's engine, so boxes left behind would touch those of the next
    // case.
    for (SceneObject* o : made) engine.destroyImmediate(*o);
  }
}

// A move made by a contact handler, under a parent, is seen at the next step.
TEST_F(Contacts, AMoveMadeDuringDeliveryIsSeenAtTheNextStep) {
  SceneObject& rig = engine.createObject("rig");
  box("c", 0, 0, {1, 1}, &rig);
  box("far", 6, 0);
  SceneObject& trip = box("trip", 0.5f, 0);
  // Moves c away from trip and onto far while the step is still delivering contacts.
  probe(trip).onContact = [&rig](Collider&) { rig.setPosition({6, 0, 0}); };
  engine.step(kDt);
  EXPECT_THAT(probeLog(), ElementsAre("c<-trip", "trip<-c"));
  engine.step(kDt);
  // The log was not cleared, so the first two lines are from the step before. c's parting from
  // trip adds none, and the contact with far begins one step after the move.
  EXPECT_THAT(probeLog(), ElementsAre("c<-trip", "trip<-c", "c<-far", "far<-c"));
}

}  // namespace
}  // namespace fl
