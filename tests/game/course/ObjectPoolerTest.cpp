/*
 * Runs the object pool against a real Engine and a ContentDB holding four small templates, two of
 * which share the tag fx. The fixture fills in a pooler while its object is off, switches it on
 * and steps the engine, so the clones exist before a test asks for one. From there a clone is
 * requested by tag, becomes busy only when activated, and is free again once inactive. The tests
 * follow that cycle through growth, the cap per tag, heap use and the spawn trace, and also load
 * poolers from content.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/course/ObjectPooler.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TraceCapture.h"

namespace fl::game {
namespace {

// The position is off the origin so that a clone which ignored its template's place would show.
ObjectDesc templ(const std::string& name, const std::string& tag) {
  ObjectDesc d;
  d.name = name;
  d.tag = tag;
  d.position = {1, 2, 0};
  return d;
}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameTypes();
    engine.setLogToStderr(false);
    // Two names under the tag fx let a test tell which item a clone came from. The element type is
    // deduced from the first entry alone, which is why only that one spells out std::pair.
    for (auto [name, tag] : {std::pair{"spray", "snoweffect"},
                             {"fxA", "fx"},
                             {"fxB", "fx"},
                             {"long", "a-tag-too-long-for-a-short-string"}})
      db.templates[name] = templ(name, tag);
    engine.setContent(&db);
  }
  // The item points at the map's own entry, so name must be one that SetUp added; operator[] would
  // quietly add an empty template for another.
  ObjectPoolItem item(const char* name, int amount, bool expand) {
    return {TemplateRef{&db.templates[name], name}, amount, expand};
  }
  // The object is switched off before the component is added, so itemsToPool is complete when the
  // pooler first wakes; the step after activation gives it its start. The reference is good until
  // the pool object is destroyed.
  ObjectPooler& pool(std::vector<ObjectPoolItem> items) {
    SceneObject& o = engine.createObject("pool");
    o.setActive(false);
    auto& p = o.addComponent<ObjectPooler>();
    p.itemsToPool = std::move(items);
    o.setActive(true);
    engine.step(0.02f);
    return p;
  }
  std::vector<std::string> names(const ObjectPooler& p) {
    std::vector<std::string> out;
    for (const auto& r : p.pooledObjects) out.push_back(r->name());
    return out;
  }

  // Declared before the engine and therefore destroyed after it, since setContent gives the engine
  // a pointer to this member.
  ContentDB db;
  Engine engine;
};

TEST_F(PoolTest, StartClonesEveryItemInOrderAllInactiveWhereTheTemplateIs) {
  // Three clones from amounts 2, 0 and 1: an item that may grow still makes nothing at start when
  // its amount is 0.
  ObjectPooler& p = pool({item("fxA", 2, false), item("spray", 0, true), item("fxB", 1, false)});
  EXPECT_EQ(engine.service<ObjectPooler>(), &p);
  EXPECT_EQ(names(p), (std::vector<std::string>{"fxA", "fxA", "fxB"}));
  for (const auto& r : p.pooledObjects) {
    EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(r->parent(), nullptr);
    EXPECT_EQ(r->position(), (Vec3{1, 2, 0}));
  }
}

TEST_F(PoolTest, HandsOutTheEarliestFreeCloneUntilItIsActivated) {
  ObjectPooler& p = pool({item("fxA", 1, false), item("fxB", 1, false)});
  SceneObject* first = p.GetPooledObject("fx");
  EXPECT_EQ(first, p.pooledObjects[0].get());
  EXPECT_EQ(p.GetPooledObject("fx"), first) << "not activated, so still free";
  first->setActive(true);
  EXPECT_EQ(p.GetPooledObject("fx"), p.pooledObjects[1].get()) << "one pool across both items";
}

TEST_F(PoolTest, TheEarliestFreeCloneOfATagWinsInWhateverOrderTheyCameBack) {
  // The tag's clones sit apart in creation order, with another tag's between.
  ObjectPooler& p = pool({item("fxA", 2, false), item("spray", 2, false), item("fxB", 1, false)});
  SceneObject* fx[3];
  for (SceneObject*& o : fx) {
    o = p.GetPooledObject("fx");
    ASSERT_NE(o, nullptr);
    o->setActive(true);
  }
  // The list holds fxA at 0 and 1, spray at 2 and 3 and fxB at 4, so the third fx is entry 4.
  EXPECT_EQ(fx[0], p.pooledObjects[0].get());
  EXPECT_EQ(fx[1], p.pooledObjects[1].get());
  EXPECT_EQ(fx[2], p.pooledObjects[4].get());
  EXPECT_EQ(p.GetPooledObject("fx"), nullptr);
  EXPECT_EQ(p.GetPooledObject("snoweffect"), p.pooledObjects[2].get()) << "its own clones";

  // Freed in reverse: a queue of returned clones would now offer fx[2], but the earlier-made fx[1]
  // must win.
  fx[2]->setActive(false);
  fx[1]->setActive(false);
  EXPECT_EQ(p.GetPooledObject("fx"), fx[1]) << "freed last, made first";
  fx[1]->setActive(true);
  EXPECT_EQ(p.GetPooledObject("fx"), fx[2]);
}

TEST_F(PoolTest, ClonesMadeByGrowingJoinTheirOwnTagInCreationOrder) {
  ObjectPooler& p = pool({item("fxA", 0, true), item("spray", 0, true)});
  auto take = [&](const char* tag) {
    SceneObject* o = p.GetPooledObject(tag);
    o->setActive(true);
    return o;
  };
  SceneObject* fx0 = take("fx");
  SceneObject* spray = take("snoweffect");
  SceneObject* fx1 = take("fx");
  EXPECT_EQ(names(p), (std::vector<std::string>{"fxA", "spray", "fxA"}));
  fx1->setActive(false);
  fx0->setActive(false);
  EXPECT_EQ(p.GetPooledObject("fx"), fx0);
  spray->setActive(false);
  EXPECT_EQ(p.GetPooledObject("snoweffect"), spray) << "free again, so no new clone";
  EXPECT_EQ(p.pooledObjects.size(), 3u);
}

TEST_F(PoolTest, ADestroyedCloneIsPassedOver) {
  ObjectPooler& p = pool({item("fxA", 2, false)});
  // The dead entry keeps its place in the list, which is why the survivor is still read at index
  // 1.
  engine.destroyImmediate(*p.pooledObjects[0]);
  EXPECT_EQ(p.GetPooledObject("fx"), p.pooledObjects[1].get());
}

TEST_F(PoolTest, RequestsAllocateNothingUntilThePoolHasToGrow) {
  ObjectPooler& p = pool({item("fxA", 2, false), item("long", 2, false), item("spray", 2, true)});
  std::size_t allocations = 0;
  // Counts only what happens inside GetPooledObject, leaving out activation and the test's own
  // checks.
  auto request = [&](const char* tag) {
    const std::size_t before = test::heapAllocations();
    SceneObject* o = p.GetPooledObject(tag);
    allocations += test::heapAllocations() - before;
    return o;
  };
  // Frames of a busy stage: effects taken, some still playing, some done.
  for (int frame = 0; frame < 50; ++frame) {
    SceneObject* a = request("fx");
    SceneObject* b = request("a-tag-too-long-for-a-short-string");
    SceneObject* c = request("snoweffect");
    ASSERT_TRUE(a && b && c);
    a->setActive(true);
    b->setActive(true);
    c->setActive(true);
    EXPECT_EQ(request("nosuch"), nullptr);
    // Even frames take the first clone of each tag and odd frames the second, then everything is
    // let go, so demand never passes two.
    if (frame % 2 == 1) {
      EXPECT_EQ(request("fx"), nullptr) << "both clones busy, none may grow";
      for (const auto& r : p.pooledObjects) r->setActive(false);
    }
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(p.pooledObjects.size(), 6u) << "two of each were always enough";

  // All six clones are free after frame 49. These two requests take both sprays without being
  // counted, so the next one has to grow the pool to seven.
  for (int i = 0; i < 2; ++i) p.GetPooledObject("snoweffect")->setActive(true);
  request("snoweffect");
  EXPECT_GT(allocations, 0u) << "a new clone is made on the heap";
  EXPECT_EQ(p.pooledObjects.size(), 7u);
}

TEST_F(PoolTest, AnExhaustedTagYieldsNothingUnlessItsItemMayGrow) {
  for (bool expand : {false, true}) {
    SCOPED_TRACE(expand);
    ObjectPooler& p = pool({item("spray", 3, expand)});
    for (int i = 0; i < 3; ++i) p.GetPooledObject("snoweffect")->setActive(true);
    SceneObject* fourth = p.GetPooledObject("snoweffect");
    if (!expand) {
      EXPECT_EQ(fourth, nullptr);
      SceneObject* back = p.pooledObjects[1].get();
      back->setActive(false);  // an effect that switched itself off
      EXPECT_EQ(p.GetPooledObject("snoweffect"), back);
    } else {
      ASSERT_NE(fourth, nullptr);
      EXPECT_EQ(p.pooledObjects.size(), 4u);
      EXPECT_EQ(p.pooledObjects.back().get(), fourth);
      EXPECT_FALSE(fourth->activeSelf());
      EXPECT_EQ(p.GetPooledObject("snoweffect"), fourth) << "kept from then on";
    }
    engine.destroyImmediate(p.object());
  }
}

// However many a spawner takes and never gives back, a tag's clones stop at
// the cap: past it a request is an empty pool, said once in the log.
TEST_F(PoolTest, GrowthStopsAtTheCapAndSaysSoOnce) {
  constexpr int kCap = ObjectPoolItem::kMaxPooled;
  engine.setVerbose(true);
  // With 0, 500 or 1000 clones at start the requests have to grow 1000, 500 or none; all three
  // must end at the same cap.
  for (int atStart : {0, kCap / 2, kCap}) {
    SCOPED_TRACE(atStart);
    fl::test::TraceCapture trace(engine.trace());
    ObjectPooler& p = pool({item("spray", atStart, true), item("fxA", 1, true)});
    for (int i = 0; i < kCap; ++i) {
      SceneObject* o = p.GetPooledObject("snoweffect");
      ASSERT_NE(o, nullptr) << "request " << i;
      o->setActive(true);
    }
    EXPECT_EQ(p.GetPooledObject("snoweffect"), nullptr);
    EXPECT_EQ(p.GetPooledObject("snoweffect"), nullptr);
    EXPECT_EQ(p.pooledObjects.size(), std::size_t(kCap) + 1);
    std::size_t capLines = 0;
    for (const auto& e : trace.events("log"))
      capLines += e["message"].get<std::string>().find("cap of 1000") != std::string::npos;
    EXPECT_EQ(capLines, 1u) << "once, not at every request";

    // Entry 7 is a spray in all three layouts, because the fxA clone sits at 0, 500 or 1000.
    SceneObject* back = p.pooledObjects[7].get();
    back->setActive(false);
    EXPECT_EQ(p.GetPooledObject("snoweffect"), back) << "a clone let go is handed out again";
    SceneObject* fx = p.GetPooledObject("fx");
    ASSERT_NE(fx, nullptr);
    fx->setActive(true);
    EXPECT_NE(p.GetPooledObject("fx"), nullptr) << "another tag still grows";
    engine.destroyImmediate(p.object());
  }
}

TEST_F(PoolTest, GrowthUsesTheFirstExpandableItemWithTheTag) {
  // fxA has the tag but may not grow, and spray may grow but has another tag, so fxB is the one to
  // clone.
  ObjectPooler& p = pool({item("fxA", 0, false), item("spray", 0, true), item("fxB", 0, true)});
  SceneObject* grown = p.GetPooledObject("fx");
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->name(), "fxB");
}

TEST_F(PoolTest, ACloneUnderAnInactiveParentCountsAsFree) {
  ObjectPooler& p = pool({item("spray", 1, false)});
  SceneObject& skier = engine.createObject("skier");
  SceneObject* spray = p.GetPooledObject("snoweffect");
  spray->setParent(&skier);
  spray->setActive(true);
  EXPECT_EQ(p.GetPooledObject("snoweffect"), nullptr);
  // The clone's own switch stays on; it is free because its parent is off. Free therefore means
  // inactive in the scene, not just switched off itself.
  skier.setActive(false);
  EXPECT_EQ(p.GetPooledObject("snoweffect"), spray);
}

TEST_F(PoolTest, ATagNoItemCarriesYieldsNothing) {
  ObjectPooler& p = pool({item("spray", 2, true)});
  EXPECT_EQ(p.GetPooledObject("box"), nullptr);
  EXPECT_EQ(p.GetPooledObject("Snoweffect"), nullptr) << "tags compare exactly";
  EXPECT_EQ(p.pooledObjects.size(), 2u);
}

TEST_F(PoolTest, ActivatingAHandedOutCloneTracesOneSpawn) {
  // Capturing begins before the pool exists, so a spawn traced for merely making clones would
  // spoil the count of one.
  fl::test::TraceCapture trace(engine.trace());
  ObjectPooler& p = pool({item("spray", 1, false)});
  SceneObject& skier = engine.createObject("skier");
  SceneObject* spray = p.GetPooledObject("snoweffect");
  spray->setPosition({3, -4, 0});
  spray->setParent(&skier);
  spray->setActive(true);
  skier.setActive(false);
  skier.setActive(true);  // back on with its spray: not a new spawn
  const auto spawns = trace.events("spawn");
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0]["tag"], "snoweffect");
  EXPECT_EQ(spawns[0]["x"], 3);
  EXPECT_EQ(spawns[0]["y"], -4);
}

TEST_F(PoolTest, ConfigurationReadsFromContentAndNamesItsMistakes) {
  const TypeInfo* t = TypeRegistry::global().find("ObjectPooler");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->field("itemsToPool"), nullptr);
  ObjectDesc pooler;
  pooler.name = "pool";
  pooler.components.push_back(
      {"ObjectPooler",
       {{"itemsToPool",
         {{{"objectToPool", "spray"}, {"amountToPool", 2}, {"shouldExpand", true}}}}}});
  SceneObject* o = db.instantiate(engine, pooler, nullptr, -1);
  ASSERT_NE(o, nullptr);
  auto* p = o->getComponent<ObjectPooler>();
  ASSERT_EQ(p->itemsToPool.size(), 1u);
  EXPECT_EQ(p->itemsToPool[0].objectToPool.desc, &db.templates["spray"]);
  EXPECT_EQ(p->itemsToPool[0].amountToPool, 2);
  EXPECT_TRUE(p->itemsToPool[0].shouldExpand);

  // In turn: an unknown key, a missing objectToPool, a name with no template, and a bare string
  // where an object belongs.
  for (const char* bad : {R"({"objectToPool": "spray", "amount": 2})", R"({"amountToPool": 2})",
                          R"({"objectToPool": "nosuch"})", R"("spray")"}) {
    SCOPED_TRACE(bad);
    ObjectDesc d = pooler;
    d.components[0].fields["itemsToPool"] = nlohmann::json::array({nlohmann::json::parse(bad)});
    EXPECT_THROW(db.instantiate(engine, d, nullptr, -1), ContentError);
  }
}

// The cap holds for a tag's clones at start, summed over the items that
// share the tag; each tag has a cap of its own.
TEST_F(PoolTest, MoreClonesOfATagAtStartThanTheCapIsAContentError) {
  struct Case {
    const char* items;
    bool loads;
  };
  // Just past and just at the cap: 600 + 401 = 1001 over fxA and fxB fails because both carry fx,
  // while 600 + 400 = 1000 loads beside 1000 sprays, which are counted on their own.
  const Case cases[] = {
      {R"([{"objectToPool": "spray", "amountToPool": 1001}])", false},
      {R"([{"objectToPool": "fxA", "amountToPool": 600}, {"objectToPool": "fxB", "amountToPool": 401}])",
       false},
      {R"([{"objectToPool": "spray", "amountToPool": 1000}])", true},
      {R"([{"objectToPool": "fxA", "amountToPool": 600}, {"objectToPool": "fxB", "amountToPool": 400},
           {"objectToPool": "spray", "amountToPool": 1000}])",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    ObjectDesc d;
    d.name = "pool";
    d.components.push_back({"ObjectPooler", {{"itemsToPool", nlohmann::json::parse(c.items)}}});
    if (c.loads) {
      EXPECT_NE(db.instantiate(engine, d, nullptr, -1), nullptr);
      continue;
    }
    // EXPECT_THROW would not let the test look at the error's field, so the exception is caught by
    // hand and a load that goes through is reported as a failure.
    try {
      db.instantiate(engine, d, nullptr, -1);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.field(), "ObjectPooler.itemsToPool") << e.what();
    }
  }
}

}  // namespace
}  // namespace fl::game
