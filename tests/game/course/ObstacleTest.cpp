/*
 * Places trees, rocks, big rocks and gift boxes on a test course and checks what they draw on
 * activation and what a contact does. Pictures are named by number before an object is activated,
 * so the sprite on its renderer can be matched to the variant drawn in that activation. The
 * contact tests then bring the skier, a zombie or a boundary trigger to the object, and read the
 * energy bar, the heading, the trace or the run state. Each contact case builds its own rig, so
 * bar and trace start afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game/course/BigRock.h"
#include "game/course/GiftBox.h"
#include "game/course/Rock.h"
#include "game/course/Tree.h"
#include "game/zombies/CommonZombie.h"
#include "tests/game/TestRun.h"
#include "tests/game/course/CourseRig.h"

namespace fl::game {
namespace {

using test::CourseRig;

// No general body exists, so a course class without a specialization below fails to build instead
// of running without pictures.
template <class B>
void setPictures(B& b, const std::string& prefix);
template <>
void setPictures(Tree& b, const std::string& p) {
  b.tree001 = {p + "1"}, b.tree002 = {p + "2"}, b.tree003 = {p + "3"}, b.tree004 = {p + "4"};
}
template <>
void setPictures(Rock& b, const std::string& p) {
  b.rock001 = {p + "1"}, b.rock002 = {p + "2"}, b.rock003 = {p + "3"}, b.rock004 = {p + "4"};
}
template <>
void setPictures(BigRock& b, const std::string& p) {
  b.rock001 = {p + "1"}, b.rock002 = {p + "2"}, b.rock003 = {p + "3"}, b.rock004 = {p + "4"};
}
template <>
void setPictures(GiftBox& b, const std::string& p) {
  // The order of this array is what ties the number in a name to its variant: giftbox001 gets the
  // prefix with 1, giftbox008 the prefix with 8.
  SpriteRef* s[8] = {&b.giftbox001, &b.giftbox002, &b.giftbox003, &b.giftbox004,
                     &b.giftbox005, &b.giftbox006, &b.giftbox007, &b.giftbox008};
  for (int i = 0; i < 8; ++i) *s[i] = {p + std::to_string(i + 1)};
}

// Activates the object `times` times and hands each draw to `seen`: the
// variant, the picture on its renderer and the size.
template <class B>
void activations(B& b, int times, const std::function<void(int, const std::string&, Vec3)>& seen) {
  SceneObject& o = b.object();
  for (int i = 0; i < times; ++i) {
    // Switched on, read, then switched off, so that every pass is a fresh activation with a fresh
    // draw; the object should come in switched off.
    o.setActive(true);
    seen(b.variant(), o.getComponent<SpriteRenderer>()->sprite.name, o.localScale());
    o.setActive(false);
  }
}

TEST(CourseObjects, NoObjectShowsTheSamePictureTwiceInARowAndEveryPictureComesUp) {
  CourseRig rig;
  auto check = [&](auto& b, int pictures, const char* what) {
    SCOPED_TRACE(what);
    setPictures(b, std::string(what) + "_");
    std::set<int> all;
    // 0 is no variant, as they count from 1, so the first draw cannot clash with it.
    int last = 0;
    activations(b, 200, [&](int v, const std::string& sprite, Vec3) {
      EXPECT_NE(v, last);
      EXPECT_EQ(sprite, std::string(what) + "_" + std::to_string(v)) << "picture n for variant n";
      all.insert(v);
      last = v;
    });
    // A set of the right size running from 1 to the picture count leaves no room for a gap.
    EXPECT_EQ(int(all.size()), pictures);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), pictures);
  };
  check(rig.place<Tree>("tree", {0, 0}), 4, "tree");
  check(rig.place<Rock>("rock", {0, 0}), 4, "rock");
  check(rig.place<BigRock>("bigrock", {0, 0}, {7, 3, 1}), 4, "bigrock");
  check(rig.place<GiftBox>("gift", {0, 0}), 8, "gift");
}

TEST(CourseObjects, SizesComeFromTheTableOfTheirClassAndPicture) {
  struct Range {
    // The x bounds apply to the width's magnitude, as a mirrored object has a negative x scale.
    float minx, maxx, miny, maxy;
    bool mirrors;  // either sign is drawn
  };
  struct Case {
    const char* what;
    int variant;  // 0: any picture
    Range size;
  };
  const Case cases[] = {
      {"tree", 1, {1, 1.5f, 2, 2.5f, true}},  {"tree", 2, {1.5f, 2, 1.5f, 2, true}},
      {"tree", 3, {1.5f, 2, 2, 2.5f, true}},  {"tree", 4, {2, 2.5f, 1.5f, 2, true}},
      {"rock", 0, {2, 4, 1.5f, 3, true}},     {"bigrock", 0, {6, 8, 3, 4, false}},
      {"gift", 0, {2, 3.5f, 1.5f, 3, false}},
  };
  CourseRig rig;
  auto& tree = rig.place<Tree>("tree", {0, 0});
  auto& stone = rig.place<Rock>("rock", {0, 0});
  // The negative width makes the rock face the other way, to show that the sizing keeps the sign
  // it finds.
  auto& big = rig.place<BigRock>("bigrock", {0, 0}, {-1, 1, 1});
  auto& gift = rig.place<GiftBox>("gift", {0, 0});
  setPictures(tree, "t"), setPictures(stone, "r"), setPictures(big, "b"), setPictures(gift, "g");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.variant);
    std::set<bool> signs;
    Range seen{1e9f, -1e9f, 1e9f, -1e9f, false};
    auto take = [&](int v, const std::string&, Vec3 s) {
      // The caller cannot ask for a variant, so draws of the other trees are dropped; 400
      // activations leave about 100 for each of the four if they come up evenly.
      if (c.variant != 0 && v != c.variant) return;
      EXPECT_FLOAT_EQ(s.z, 1);
      const float x = std::fabs(s.x);
      EXPECT_GE(x, c.size.minx);
      EXPECT_LE(x, c.size.maxx);
      EXPECT_GE(s.y, c.size.miny);
      EXPECT_LE(s.y, c.size.maxy);
      seen = {std::min(seen.minx, x), std::max(seen.maxx, x), std::min(seen.miny, s.y),
              std::max(seen.maxy, s.y), false};
      signs.insert(s.x < 0);
    };
    const std::string w = c.what;
    if (w == "tree") activations(tree, 400, take);
    if (w == "rock") activations(stone, 400, take);
    if (w == "bigrock") activations(big, 400, take);
    if (w == "gift") activations(gift, 400, take);
    // The draws spread over the whole range, not a corner of it.
    EXPECT_LT(seen.minx, c.size.minx + 0.1f * (c.size.maxx - c.size.minx));
    // For tree 1 the widths run from 1 to 1.5, so the narrowest must be under 1.05 and the widest
    // over 1.45.
    EXPECT_GT(seen.maxx, c.size.maxx - 0.1f * (c.size.maxx - c.size.minx));
    EXPECT_LT(seen.miny, c.size.miny + 0.1f * (c.size.maxy - c.size.miny));
    EXPECT_GT(seen.maxy, c.size.maxy - 0.1f * (c.size.maxy - c.size.miny));
    if (c.size.mirrors)
      EXPECT_EQ(signs.size(), 2u) << "mirrored about half the time";
    else if (w == "bigrock")
      EXPECT_EQ(signs, (std::set<bool>{true})) << "keeps the facing the layout gave it";
    else
      EXPECT_EQ(signs, (std::set<bool>{false}));
  }
}

TEST(CourseObjects, ABigRockOfZeroWidthKeepsItsSize) {
  CourseRig rig;
  // The height of 2.5 lies below the 3 to 4 a sized rock gets, so an unchanged scale shows that no
  // size was applied at all.
  auto& big = rig.place<BigRock>("bigrock", {0, 0}, {0, 2.5f, 1});
  setPictures(big, "b");
  big.object().setActive(true);
  EXPECT_EQ(big.object().localScale(), (Vec3{0, 2.5f, 1}));
}

// The skier against a tree or rock: energy, effect, bounce, trace.
TEST(Obstacles, TreesAndRocksKnockTheSkierAndBounceItUnlessATreeLetsItPass) {
  struct Case {
    const char* what;
    int pass;
    bool bounces;
    bool effect;
  };
  // A pass of 1 and one of -3 give the same result, so it is being nonzero that counts. Passing
  // skips only the bounce; the knock and the effect remain.
  const Case cases[] = {
      {"tree", 0, true, true},
      {"tree", 1, false, true},
      {"tree", -3, false, true},
      {"rock", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " pass " << c.pass);
    CourseRig rig;
    SceneObject* o = nullptr;
    if (std::string(c.what) == "tree") {
      auto& t = rig.place<Tree>("tree", {2, -4});
      setPictures(t, "t");
      t.pass = c.pass;
      o = &t.object();
    } else {
      auto& r = rig.place<Rock>("rock", {2, -4});
      setPictures(r, "r");
      o = &r.object();
    }
    o->setActive(true);
    // Starts the skier with headingLeft at 1, the value a bounce turns to 0.
    rig.ride(1);
    rig.touch(*o);
    EXPECT_NEAR(rig.energy(), 0.08f, 1e-6) << "a fifth of the full bar";
    EXPECT_EQ(rig.skier->headingLeft, c.bounces ? 0 : 1);
    EXPECT_EQ(rig.camAnim->currentState(), "camshake");
    EXPECT_EQ(rig.chAnim->currentState(), "choutsnow");
    EXPECT_TRUE(rig.hitFx->activeSelf());
    EXPECT_EQ(rig.sounds("jombieex"), 1);
    EXPECT_EQ(rig.spawns("treeeffect"), c.effect ? 1 : 0);
    if (c.effect) {
      const SceneObject* fx = rig.engine.findWithTag("treeeffect");
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->position(), (Vec3{2, -6, 0})) << "two units below the tree";
    }
    const auto hits = rig.events("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["by"], c.what);
    EXPECT_NEAR(hits[0]["energy"].get<float>(), 0.08f, 1e-6);
    EXPECT_TRUE(o->activeSelf()) << "an obstacle stays after a hit";

    // Riding off and back on is a new contact: a second knock.
    rig.putSkier({2, 40});
    // The step at y 40 lets the contact end. The second knock takes another flat 0.02, from 0.08
    // to 0.06, and not a fifth of what is left.
    rig.step();
    rig.touch(*o);
    EXPECT_NEAR(rig.energy(), 0.06f, 1e-6);
    EXPECT_EQ(rig.count("hit"), 2);
  }
}

TEST(Obstacles, AHitTheBarCannotTakeEmptiesItAndWritesTheDown) {
  struct Case {
    float bar;
    float after;
    int state;
  };
  // A hit costs 0.02. From 0.0201 a remnant of 0.0001 is left and the run goes on; exactly 0.02
  // ends it, and 0.01 stops at 0 rather than going to -0.01.
  const Case cases[] = {{0.025f, 0.005f, RunState::Running},
                        {0.0201f, 0.0001f, RunState::Running},
                        {0.02f, 0, RunState::CharacterDown},
                        {0.01f, 0, RunState::CharacterDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    CourseRig rig;
    auto& r = rig.place<Rock>("rock", {2, -4});
    setPictures(r, "r");
    r.object().setActive(true);
    rig.ride();
    // A live routine gives the hit something to stop: going down must end it, while a hit the
    // skier survives must leave it running.
    rig.skier->startRoutine("MonsterMove");
    rig.skier->speed = 0;
    // The bar's x scale is the energy, so this sets how much is left before the hit.
    rig.bar->setLocalScale({c.bar, 1, 1});
    rig.touch(r.object());
    EXPECT_NEAR(rig.energy(), c.after, 1e-6);
    EXPECT_EQ(liveRun().state, c.state);
    if (c.state == RunState::CharacterDown) {
      EXPECT_FALSE(rig.skier->move);
      EXPECT_EQ(rig.skier->runningRoutines(), 0);
      EXPECT_EQ(rig.events("hit")[0]["energy"], 0);
    } else {
      EXPECT_EQ(rig.skier->runningRoutines("MonsterMove"), 1);
    }
  }
}

TEST(Obstacles, OnlyTheSkierAtNormalSizeIsKnockedAndBigRocksKnockNobody) {
  for (const char* tag : {"chsmall", "chbig"}) {
    SCOPED_TRACE(tag);
    CourseRig rig;
    auto& t = rig.place<Tree>("tree", {2, -4});
    auto& r = rig.place<Rock>("rock", {-3, -4});
    setPictures(t, "t"), setPictures(r, "r");
    t.object().setActive(true);
    r.object().setActive(true);
    rig.ride();
    // The obstacles go by this tag; the touch itself is made just as for a skier of normal size.
    rig.chObj->setTag(tag);
    rig.touch(t.object());
    rig.touch(r.object());
    EXPECT_FLOAT_EQ(rig.energy(), CourseRig::kFullBar);
    EXPECT_EQ(rig.skier->headingLeft, 1);
    EXPECT_EQ(rig.count("hit"), 0);
  }
  // A new rig with the skier's tag untouched, so that only the kind of rock can explain the
  // missing knock.
  CourseRig rig;
  auto& big = rig.place<BigRock>("bigrock", {2, -4}, {7, 3, 1});
  setPictures(big, "b");
  big.object().setActive(true);
  rig.ride();
  rig.touch(big.object());
  EXPECT_FLOAT_EQ(rig.energy(), CourseRig::kFullBar);
  EXPECT_EQ(rig.skier->headingLeft, 1);
  EXPECT_EQ(rig.count("hit"), 0);
}

TEST(Obstacles, WithNoFreeTreeEffectATreeStillKnocksAndBounces) {
  // With 0 the rig has no tree effect to hand out, so the tree must knock and bounce without one.
  CourseRig rig(0);
  auto& t = rig.place<Tree>("tree", {2, -4});
  setPictures(t, "t");
  t.object().setActive(true);
  rig.ride(1);
  rig.touch(t.object());
  EXPECT_NEAR(rig.energy(), 0.08f, 1e-6);
  EXPECT_EQ(rig.skier->headingLeft, 0);
  EXPECT_EQ(rig.spawns("treeeffect"), 0);
}

// A first-kind zombie's body zone against trees and rocks.
TEST(Obstacles, ATreeTurnsAZombieUnlessItLetsItPassAndRocksNever) {
  struct Case {
    const char* what;
    int pass;
    bool turns;
  };
  const Case cases[] = {{"tree", 0, true}, {"tree", 1, false}, {"rock", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " pass " << c.pass);
    CourseRig rig;
    SceneObject* o;
    if (std::string(c.what) == "tree") {
      auto& t = rig.place<Tree>("tree", {2, -4});
      setPictures(t, "t");
      t.pass = c.pass;
      o = &t.object();
    } else {
      auto& r = rig.place<Rock>("rock", {2, -4});
      setPictures(r, "r");
      o = &r.object();
    }
    o->setActive(true);
    SceneObject& zombie = rig.engine.createObject("zombie");
    // Kept off while it is built, so the body zone is in place when the zombie first wakes.
    zombie.setActive(false);
    auto& run = zombie.addComponent<CommonZombie>();
    SceneObject& body = rig.engine.createObject("body", &zombie);
    body.setTag("zombietouch03");
    body.addComponent<BoxCollider>().setSize({1, 1.8f});
    // Far above the obstacle at y -4, so activation does not touch it and the contact comes only
    // with the move below.
    zombie.setPosition({0, 60, 0});
    liveRun().state = RunState::Running;
    zombie.setActive(true);
    // Its routines are stopped so that they cannot change the heading, which is then read as the
    // value to compare with after the contact.
    run.stopAllRoutines();
    const int before = run.headingLeft;
    zombie.setPosition(o->position());
    rig.step();
    EXPECT_EQ(run.headingLeft != before, c.turns);
  }
}

TEST(Obstacles, EndLineAndTopOfTheViewSwitchObstaclesOffButGiftsOnlyAtTheEndLine) {
  struct Case {
    const char* trigger;
    bool obstaclesOff;
    bool giftOff;
  };
  // topland tells the two groups apart: obstacles go there, gifts stay. land is the trigger to
  // which none of them react.
  const Case cases[] = {
      {"endlineset", true, true}, {"topland", true, false}, {"land", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    CourseRig rig;
    auto& t = rig.place<Tree>("tree", {0, 0});
    auto& r = rig.place<Rock>("rock", {5, 0});
    auto& b = rig.place<BigRock>("bigrock", {-5, 0}, {7, 3, 1});
    auto& g = rig.place<GiftBox>("gift", {0, -5});
    setPictures(t, "t"), setPictures(r, "r"), setPictures(b, "b"), setPictures(g, "g");
    for (SceneObject* o : {&t.object(), &r.object(), &b.object(), &g.object()}) {
      o->setActive(true);
      rig.sweep(c.trigger, *o);
    }
    EXPECT_EQ(!t.object().activeSelf(), c.obstaclesOff);
    EXPECT_EQ(!r.object().activeSelf(), c.obstaclesOff);
    EXPECT_EQ(!b.object().activeSelf(), c.obstaclesOff);
    EXPECT_EQ(!g.object().activeSelf(), c.giftOff);
    // Switching a gift off at a boundary must not count it as collected.
    EXPECT_EQ(liveRun().gifts, 0);
  }
}

}  // namespace
}  // namespace fl::game
