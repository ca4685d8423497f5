// The layout rules and the line solver, on small hand-made courses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "tools/CourseCheck.h"
#include "tools/LineSolver.h"
#include "tools/Pockets.h"

namespace fl::game {
namespace {

// Footprints as the course templates give them at their largest / smallest.
CourseItem item(CourseKind kind, float x, float y, const char* name) {
  CourseItem it;
  it.kind = kind;
  it.name = name;
  it.where = std::string("courses/st01/stage001.txt:") + name;
  it.pos = {x, y};
  auto box = [&](float hw, float y0, float y1) {
    return CourseBox{x - hw, y + y0, x + hw, y + y1};
  };
  switch (kind) {
    case CourseKind::Tree:
      it.reach = box(0.7f, -1.5f, 0.5f);
      it.core = box(0.28f, -0.7f, 0.1f);
      break;
    case CourseKind::Rock:
      it.reach = box(0.8f, -0.36f, 0.36f);
      it.core = box(0.4f, -0.18f, 0.18f);
      break;
    case CourseKind::Gift:
      it.reach = box(0.7f, -0.72f, 0.48f);
      it.core = box(0.4f, -0.36f, 0.24f);
      break;
    default:
      it.reach = it.core = box(0.7f, -0.8f, 0.8f);
      break;
  }
  return it;
}

CourseItem gift(float x, float y, const char* n) {
  return item(CourseKind::Gift, x, y, n);
}
CourseItem tree(float x, float y, const char* n) {
  return item(CourseKind::Tree, x, y, n);
}

// A layout that keeps every rule: gifts down the middle of every section,
// spread so that each is reached with time to spare.
CourseLayout goodLayout() {
  CourseLayout l;
  l.scene = "st01";
  l.name = "stage001";
  l.index = 1;
  const float ys[] = {5,   -5,   -15,  -25,  -35,  -45,  -56,  -66,  -72,  -78, -88,
                      -98, -104, -110, -118, -130, -138, -150, -160, -166, -172};
  int n = 0;
  for (float y : ys) {
    static char names[32][8];
    std::snprintf(names[n], sizeof names[n], "gift%02d", n + 1);
    l.items.push_back(gift(n % 2 ? 3.0f : -3.0f, y, names[n]));
    ++n;
  }
  return l;
}

std::string failure(const CourseLayout& l) {
  try {
    checkLayout(RideModel{}, l);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(CourseCheck, AGoodLayoutPassesAndReportsEveryCycleOfItsScene) {
  const LayoutReport r = checkLayout(RideModel{}, goodLayout());
  ASSERT_EQ(r.cycles.size(), 5u);
  EXPECT_EQ(r.cycles[0].cycle, 1);
  EXPECT_EQ(r.cycles[0].goal, 3);
  EXPECT_EQ(r.cycles[0].giftsAbove, 7);  // the one at -56 is above -62 too
  EXPECT_EQ(r.cycles[4].cycle, 9);
  EXPECT_EQ(r.cycles[4].goal, 12);
  for (const auto& c : r.cycles) EXPECT_GE(c.hardestGap, kFairTapGap) << c.cycle;
}

struct Broken {
  const char* name;
  void (*spoil)(CourseLayout&);
  const char* says;    // part of the message
  const char* object;  // the object the error names
};

void PrintTo(const Broken& b, std::ostream* os) {
  *os << b.name;
}

class BrokenLayout : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLayout, NamesItsLayout) {
  CourseLayout l = goodLayout();
  GetParam().spoil(l);
  const std::string what = failure(l);
  EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
  EXPECT_NE(what.find("st01, layout stage001"), std::string::npos) << what;
  EXPECT_NE(what.find(GetParam().object), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenLayout,
    ::testing::Values(
        Broken{"OffTheTrackSideways",
               [](CourseLayout& l) { l.items.push_back(tree(9.5f, -20, "treeX")); },
               "outside the track", "stage001/treeX"},
        Broken{"BelowTheLongestCourse",
               [](CourseLayout& l) { l.items.push_back(tree(0, -190, "treeX")); },
               "outside the track", "stage001/treeX"},
        Broken{"OverlappingAGift",
               [](CourseLayout& l) { l.items.push_back(tree(-2.5f, -15.5f, "treeX")); },
               "overlaps the gift box gift03", "stage001/treeX"},
        Broken{"AcrossAShorterEndLine",
               [](CourseLayout& l) { l.items.push_back(gift(0, -93.2f, "giftX")); },
               "straddles the end line of cycles 3-4", "stage001/giftX"},
        Broken{"TreeInAFinishStretch",
               [](CourseLayout& l) { l.items.push_back(tree(6, -118, "treeX")); },
               "finish stretch of cycles 5-6", "stage001/treeX"},
        Broken{"TooFewGiftsForCycleOne",
               [](CourseLayout& l) { l.items.erase(l.items.begin(), l.items.begin() + 3); },
               "holds 4 gift boxes above the end line of cycles 1-2", "stage001"},
        Broken{"APinballPocketAtAnEdge",
               [](CourseLayout& l) { l.items.push_back(tree(5.5f, -20, "treeX")); },
               "pinball pocket against the edge", "stage001/treeX"},
        Broken{"AWallAcrossTheTrack",
               [](CourseLayout& l) {
                 static const char* names[] = {"w1", "w2", "w3", "w4",  "w5",  "w6",
                                               "w7", "w8", "w9", "w10", "w11", "w12"};
                 for (int i = 0; i < 12; ++i)
                   l.items.push_back(tree(-8.25f + 1.5f * float(i), -30, names[i]));
               },
               "no line collects the cycles 1-2 goal of 3", "stage001"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// One obstacle alone on the slope, and what the skier meets after knocking
// into it with no tap.
struct Lone {
  const char* name;
  CourseKind kind;
  float x;
  bool pass;
  bool pocket;
};

void PrintTo(const Lone& c, std::ostream* os) {
  *os << c.name;
}

class LoneObstacle : public ::testing::TestWithParam<Lone> {};

TEST_P(LoneObstacle, IsAPocketOnlyBesideAnEdge) {
  const Lone& c = GetParam();
  CourseLayout l;
  l.scene = "st01";
  l.name = "lone";
  l.items.push_back(item(c.kind, c.x, -20, "it"));
  l.items[0].pass = c.pass;
  const std::vector<Pocket> p = findPockets(RideModel{}, l);
  ASSERT_EQ(p.size(), c.pocket ? 1u : 0u);
  if (!c.pocket) return;
  EXPECT_EQ(p[0].first, &l.items[0]);
  EXPECT_EQ(p[0].second, &l.items[0]);
  EXPECT_LT(p[0].after, kPocketWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Pockets, LoneObstacle,
    ::testing::Values(
        // The stage-2 tree: 5.5 from the middle, the skier's turn at 7.9.
        Lone{"TreeNearTheRightEdge", CourseKind::Tree, 5.5f, false, true},
        Lone{"TreeNearTheLeftEdge", CourseKind::Tree, -4.0f, false, true},
        Lone{"RockNearTheEdge", CourseKind::Rock, 4.0f, false, true},
        // It rides on through the tree to the edge, which sends it back.
        Lone{"PassTreeNearTheEdge", CourseKind::Tree, 6.0f, true, true},
        // Far enough in that the way to the edge and back takes over a second.
        Lone{"TreeInTheMiddle", CourseKind::Tree, 2.0f, false, false},
        Lone{"RockInTheMiddle", CourseKind::Rock, -2.0f, false, false},
        // Close against the edge even at its smallest: no slot to be caught in.
        Lone{"TreeClosingTheEdge", CourseKind::Tree, 7.3f, false, false}),
    [](const ::testing::TestParamInfo<Lone>& i) { return std::string(i.param.name); });

TEST(Pockets, TheSecondKnockComesWhenTheRideToTheEdgeAndBackSaysItDoes) {
  // Knocked at the tree's right side, the skier rides to its turn at the
  // band's edge and back: twice the distance at its sideways speed.
  const RideModel ride;
  CourseLayout l;
  l.scene = "st01";
  l.name = "timed";
  l.items.push_back(tree(5.0f, -20, "it"));
  const std::vector<Pocket> p = findPockets(ride, l);
  ASSERT_EQ(p.size(), 1u);
  const float contact = l.items[0].reach.x1 - ride.body.x0;
  EXPECT_NEAR(p[0].after, 2 * (ride.band() - contact) / ride.vx(), 0.02f);
  EXPECT_TRUE(p[0].headingLeft);
  EXPECT_NEAR(p[0].at.x, contact, 0.01f);
}

TEST(Pockets, ATreeThatClosesTheEdgeOnlyAtItsLargestLeavesASlotAtItsSmallest) {
  CourseLayout l;
  l.scene = "st01";
  l.name = "slot";
  // Its largest footprint reaches the skier at the edge; its smallest
  // leaves room for the skier between it and the edge.
  l.items.push_back(tree(6.6f, -20, "it"));
  const std::vector<Pocket> p = findPockets(RideModel{}, l);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(p[0].smallest);
}

TEST(Pockets, TwoTreesKnockingTheSkierBetweenThemAreNoEdgePocket) {
  CourseLayout l;
  l.scene = "st01";
  l.name = "pair";
  l.items.push_back(tree(-1.0f, -20, "a"));
  l.items.push_back(tree(1.0f, -20, "b"));
  EXPECT_TRUE(findPockets(RideModel{}, l).empty());
}

// A wall of trees with one gate in the middle, its nearest trees `half` from
// the centre: the narrower the gate, the quicker the taps that weave through.
CourseLayout gated(float half) {
  CourseLayout l;
  l.scene = "st01";
  l.name = "gate";
  for (float x = half; x <= 8.6f; x += 1.45f) {
    l.items.push_back(tree(x, -20, "tree"));
    l.items.push_back(tree(-x, -20, "tree"));
  }
  for (float y : {-30.0f, -36.0f, -42.0f}) l.items.push_back(gift(0, y, "gift"));
  return l;
}

TEST(LineSolver, AWiderGateAllowsSlowerTapsAndNoGateNoLine) {
  const RideModel ride;
  LineQuery q;
  q.goal = 3;
  q.stopY = -51;
  std::vector<float> hardest;
  for (float gate : {1.6f, 3.5f, 5.0f, 7.0f}) {
    const CourseLayout l = gated(gate);
    hardest.push_back(LineSolver(ride, l).hardestGap(q, difficultyGaps()));
  }
  EXPECT_EQ(hardest[0], 0);  // the skier's own width doesn't fit
  EXPECT_GT(hardest[1], 0);
  EXPECT_LT(hardest[1], hardest[2]);
  EXPECT_LE(hardest[2], hardest[3]);
}

TEST(LineSolver, TheLineFoundTakesTheGoalsGiftsAndNeverTouchesATree) {
  const RideModel ride;
  const CourseLayout l = gated(5.0f);
  LineQuery q;
  q.goal = 3;
  q.stopY = -51;
  q.minTapGap = 0.3f;
  q.wantPath = true;
  const LineResult r = LineSolver(ride, l).solve(q);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.gifts.size(), 3u);
  for (std::size_t i = 1; i < r.taps.size(); ++i)
    EXPECT_GE(r.taps[i - 1].y - r.taps[i].y, 0.3f * ride.vy() - 1e-3f);
  for (const Vec2& p : r.path) {
    EXPECT_LE(std::abs(p.x), std::max(ride.band(), ride.start.x) + 1e-3f);
    const CourseBox s{p.x + ride.body.x0, p.y + ride.body.y0, p.x + ride.body.x1,
                      p.y + ride.body.y1};
    if (p.y > ride.start.y - 1) continue;  // riding in from the side
    for (const auto& it : l.items) {
      if (it.hurts()) {
        EXPECT_FALSE(s.overlaps(it.reach)) << p.x << " " << p.y;
      }
    }
  }
}

TEST(LineSolver, AGiftOutOfReachOfTheSkiersBodyIsNeverCounted) {
  const RideModel ride;
  CourseLayout l;
  l.scene = "st01";
  l.name = "reach";
  // Just past the band plus the skier's half-width plus the gift's core.
  l.items.push_back(gift(ride.band() + 0.76f + 0.41f, -20, "far"));
  LineQuery q;
  q.goal = 1;
  q.stopY = -40;
  EXPECT_EQ(LineSolver(ride, l).solve(q).best, 0);
  l.items[0] = gift(ride.band() + 0.5f, -20, "near");
  EXPECT_EQ(LineSolver(ride, l).solve(q).best, 1);
}

}  // namespace
}  // namespace fl::game
