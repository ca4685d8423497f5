// The heart: five bonuses, never the same twice in a row, each with its
// effect and sounds; the dropped snowball; the shock wave's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/course/Heart.h"
#include "game/run/GameManager.h"
#include "game/zombies/ZombieRunner.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/SlideRig.h"

namespace fl::game {
namespace {

using test::SlideRig;

Heart& placeHeart(SlideRig& rig, Vec2 at) {
  SceneObject* h = rig.db.instantiate(rig.engine, *rig.db.templ("course_heart"), nullptr, 0);
  h->setPosition({at.x, at.y, 0});
  h->setActive(true);
  return *h->getComponent<Heart>();
}

// Every pooled effect and ball back in the pool, as if spent.
void spendEffects(SlideRig& rig) {
  for (const ObjectRef& o : rig.pool->pooledObjects)
    if (o) o->setActive(false);
}

// What the trace shows of one pick-up: the pooled objects switched on and
// the sounds played, in order.
struct PickUp {
  int item = 0;
  std::vector<std::string> spawned, sounds;
};

PickUp pickUp(SlideRig& rig, Heart& h) {
  const std::size_t spawns = rig.events("spawn").size(), sounds = rig.events("sound").size();
  h.object().setActive(true);
  h.Boom();
  PickUp p;
  p.item = h.item;
  const auto spawnEvents = rig.events("spawn");
  for (std::size_t i = spawns; i < spawnEvents.size(); ++i)
    p.spawned.push_back(spawnEvents[i]["tag"]);
  const auto so = rig.events("sound");
  for (std::size_t i = sounds; i < so.size(); ++i) p.sounds.push_back(so[i]["clip"]);
  return p;
}

TEST(Heart, NeverGivesTheSameKindTwiceInARowAndGivesThemAll) {
  SlideRig rig;
  Heart& h = placeHeart(rig, {0, 0});
  std::map<int, int> seen;
  int last = 0;
  for (int i = 0; i < 300; ++i) {
    h.object().setActive(true);
    h.Boom();
    EXPECT_NE(h.item, last) << "pick-up " << i;
    EXPECT_GE(h.item, 1);
    EXPECT_LE(h.item, 5);
    EXPECT_EQ(liveRun().lastHeart, h.item);
    EXPECT_FALSE(h.object().activeSelf());
    ++seen[h.item];
    last = h.item;
    // Effects are spent at once, so the pool never runs dry.
    spendEffects(rig);
  }
  ASSERT_EQ(seen.size(), 5u);
  for (auto [kind, n] : seen) EXPECT_GT(n, 40) << "kind " << kind;
  // The trace says each kind, in the same order.
  const auto hearts = rig.events("heart");
  ASSERT_EQ(hearts.size(), 300u);
  EXPECT_EQ(hearts.back()["item"], last);
}

TEST(Heart, TheKindAfterTheAppsLastHeartIsNeverThatKindAgain) {
  SlideRig rig;
  for (int previous = 1; previous <= 5; ++previous) {
    for (int i = 0; i < 20; ++i) {
      liveRun().lastHeart = previous;
      Heart& h = placeHeart(rig, {0, 0});
      h.Boom();
      EXPECT_NE(h.item, previous);
    }
  }
}

// Each kind's effect (tinted for the bursts) and sounds. An "fx" burst keeps
// its tint on the particles it emits.
TEST(Heart, EachKindShowsItsEffectAndPlaysItsSounds) {
  struct Expect {
    std::vector<std::string> spawned;
    std::optional<Color> tint;
    std::vector<std::string> sounds;
  };
  const std::map<int, Expect> kinds = {
      {1, {{"heartFx"}, std::nullopt, {"heart"}}},
      {2, {{"shockwave"}, std::nullopt, {"shockwave"}}},
      {3, {{"fx", "sball"}, Color{0, 1, 1, 1}, {"snowballdown", "snowball"}}},
      {4, {{"fx"}, Color{1, 0, 1, 1}, {"chbig"}}},
      {5, {{"fx"}, Color{1, 235.0f / 255, 4.0f / 255, 1}, {"chsmall"}}},
  };
  SlideRig rig;
  Heart& h = placeHeart(rig, {2, -3});
  std::set<int> checked;
  for (int i = 0; i < 200 && checked.size() < 5; ++i) {
    const PickUp p = pickUp(rig, h);
    const Expect& e = kinds.at(p.item);
    SCOPED_TRACE("kind " + std::to_string(p.item));
    EXPECT_EQ(p.spawned, e.spawned);
    EXPECT_EQ(p.sounds, e.sounds);
    if (e.tint) {
      const SceneObject* fx = rig.engine.findWithTag("fx");
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->getComponent<ParticleSystem>()->startColor, *e.tint);
    }
    // Effects come where the heart was.
    const SceneObject* first = rig.engine.findWithTag(e.spawned.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position().xy(), (Vec2{2, -3}));
    checked.insert(p.item);
    spendEffects(rig);
  }
  EXPECT_EQ(checked.size(), 5u);
}

TEST(Heart, TheSnowballDropsFiveAboveTheAnchorBetweenMinusFiveAndItsXTilted30) {
  SlideRig rig;
  // Balls that have rolled once know the playfield (the first life of a
  // copy rolls its first step against a bound of 0).
  // Each copy gets its own speed and size, which the drop must keep.
  for (float speed = 11; rig.launch("sball", {3, 0}, 20, speed / 4, speed); speed += 2) {
  }
  rig.step();
  spendEffects(rig);
  Heart& h = placeHeart(rig, {0, 0});
  float lo = 100, hi = -100;
  int drops = 0;
  for (int i = 0; i < 400; ++i) {
    h.object().setActive(true);
    h.Boom();
    if (h.item == Heart::kSnowball) {
      SceneObject* b = rig.engine.findWithTag("sball");
      ASSERT_NE(b, nullptr);
      auto* m = b->getComponent<SnowballRoll>();
      // The heart sets neither speed nor size: the copy keeps its own.
      EXPECT_FLOAT_EQ(b->localScale().x, m->speed / 4);
      // Its first step is taken inside the activation; undo it.
      const float step = m->speed * SlideRig::kDt, rad = 30 * kDegToRad;
      EXPECT_NEAR(b->euler().z, 30, 1e-4);
      EXPECT_NEAR(b->position().y + step * std::sin(rad), SlideRig::kAnchor.y + 5, 1e-3);
      const float x = b->position().x + step * std::cos(rad);
      EXPECT_GE(x, -5 - 1e-3);
      EXPECT_LE(x, SlideRig::kAnchor.x + 1e-3);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
      ++drops;
    }
    spendEffects(rig);
  }
  EXPECT_GT(drops, 40);
  EXPECT_LT(lo, -3.5f);
  EXPECT_GT(hi, 7);
}

TEST(Heart, WithAnEmptyPoolItStillGoesAndItsSoundsStillPlay) {
  SlideRig rig(std::vector<SlideRig::Pooled>{});
  Heart& h = placeHeart(rig, {0, 0});
  std::set<int> kinds;
  for (int i = 0; i < 100; ++i) {
    const PickUp p = pickUp(rig, h);
    EXPECT_TRUE(p.spawned.empty());
    EXPECT_FALSE(p.sounds.empty());
    EXPECT_FALSE(h.object().activeSelf());
    kinds.insert(p.item);
  }
  EXPECT_EQ(kinds.size(), 5u);
}

TEST(Heart, TheSleighAndTheTopOfTheViewSwitchItOffUntouched) {
  SlideRig rig;
  for (const char* tag : {"hut", "topland"}) {
    Heart& h = placeHeart(rig, {0, 0});
    rig.sweep(tag, h.object());
    EXPECT_FALSE(h.object().activeSelf()) << tag;
  }
  Heart& h = placeHeart(rig, {0, 0});
  for (const char* tag : {"land", "gameover", "endlineset"}) rig.sweep(tag, h.object());
  EXPECT_TRUE(h.object().activeSelf());
  EXPECT_TRUE(rig.events("heart").empty());
}

TEST(Heart, TheSkierPicksItUp) {
  SlideRig rig;
  rig.ride();
  Heart& h = placeHeart(rig, {0, -10});
  rig.chObj->setPosition({0, -10, 0});
  rig.step();
  EXPECT_FALSE(h.object().activeSelf());
  const auto hearts = rig.events("heart");
  ASSERT_EQ(hearts.size(), 1u);
  EXPECT_EQ(hearts[0]["item"], h.item);
}

// The shock wave's ring grows over the slope: every first-kind zombie it
// reaches bursts, one beyond its reach and a second-kind zombie do not.
TEST(ShockWave, BurstsTheFirstKindZombiesItReaches) {
  SlideRig rig({{"shockwave", 1}, {"fx", 4}});
  auto zombie = [&](const char* templ, Vec2 at) {
    SceneObject* z = rig.db.instantiate(rig.engine, *rig.db.templ(templ), nullptr, 0);
    z->setPosition({at.x, at.y, 0});
    z->setActive(true);
    z->getComponent<ZombieRunner>()->stopAllRoutines();
    return z;
  };
  SceneObject* near1 = zombie("zombie01", {5, 0});
  SceneObject* near2 = zombie("zombie01", {-3, -5});
  SceneObject* far = zombie("zombie01", {0, 12});
  SceneObject* second = zombie("zombie02", {2, 2});
  rig.step();

  SceneObject* wave = rig.pool->GetPooledObject("shockwave");
  ASSERT_NE(wave, nullptr);
  wave->setPosition({0, 0, 0});
  wave->setActive(true);
  float reach = 0;
  for (int i = 0; i < 60 && wave->activeSelf(); ++i) {
    rig.step();
    if (wave->activeSelf())
      reach = std::max(
          reach, wave->getComponent<CircleCollider>()->radius() * std::fabs(wave->lossyScale().x));
  }
  EXPECT_FALSE(wave->activeSelf()) << "gone once it has spread";
  EXPECT_GT(reach, 7);
  EXPECT_FALSE(near1->activeSelf());
  EXPECT_FALSE(near2->activeSelf());
  EXPECT_TRUE(far->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  int bursts = 0;
  for (const auto& e : rig.events("zombie_burst")) bursts += e["by"] == "shockwave";
  EXPECT_EQ(bursts, 2);
}

}  // namespace
}  // namespace fl::game
