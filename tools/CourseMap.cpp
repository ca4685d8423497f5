/*
 * Draws one stage layout as a tall PNG with a hit-free gift line over it, and prints a text table
 * for the layouts of every stage. For a picture, the request is checked first, then the ride and
 * layouts are read from content, the items the player meets are picked out, the solver looks for a
 * line, and the layers are painted from back to front. World positions pass through one small
 * transform shared by the drawing helpers. Status 2 means a bad request or bad content, 1 a
 * picture that couldn't be made, 0 success.
 */
#include "tools/CourseMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "engine/content/ContentDB.h"
#include "engine/core/ContentError.h"
#include "game/course/StageManager.h"
#include "game/shared/GiftGoal.h"
#include "tools/CourseCheck.h"
#include "tools/LineSolver.h"
#include "tools/Sketch.h"

namespace fl::app {

using game::CourseItem;
using game::CourseKind;

namespace {

std::string fixed(float v, int digits = 1) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", digits, double(v));
  return b;
}

// Names the odd-even pair a cycle belongs to. Cycle 3 subtracts 4 % 2 = 0 and cycle 4 subtracts 5
// % 2 = 1, so both give "3-4".
std::string cyclePair(int cycle) {
  const int first = cycle - (cycle + 1) % 2;
  return std::to_string(first) + "-" + std::to_string(first + 1);
}

constexpr float kPpu = 24;          // pixels per world unit
constexpr float kLeft = 64;         // the ruler
constexpr float kTop = 84;          // the title
constexpr float kHalfView = 11.5f;  // world x shown each side of the centre
constexpr float kCourseTop = 12;    // world y at the top of the picture

const SketchColor kSnow{0xEE, 0xF4, 0xFA}, kShade{0xD4, 0xE1, 0xEE}, kNavy{0x22, 0x33, 0x4F},
    kRed{0xD9, 0x43, 0x4B}, kGold{0xF2, 0xC1, 0x4E}, kBlue{0x3E, 0x8E, 0xD0}, kWhite{255, 255, 255},
    kGreen{0x2F, 0x7D, 0x5B};

SketchColor alpha(SketchColor c, unsigned char a) {
  c.a = a;
  return c;
}

// World to pixels. World y grows upwards and picture y downwards, so Y subtracts: y 12 lands on
// pixel 84 and y 2 on 84 + 10 * 24 = 324. World x 0 lands on 64 + 11.5 * 24 = 340.
struct Frame {
  float X(float x) const { return kLeft + (x + kHalfView) * kPpu; }
  float Y(float y) const { return kTop + (kCourseTop - y) * kPpu; }
};

// The outline starts from its top-left corner, which is (x0, y1) because y1 is the upper edge in
// world units.
void drawBox(Sketch& s, const Frame& f, const game::CourseBox& b, SketchColor c, float t) {
  s.outline(f.X(b.x0), f.Y(b.y1), (b.x1 - b.x0) * kPpu, (b.y1 - b.y0) * kPpu, c, t);
}

// Each dash is 0.45 units long and starts 0.8 after the one before, which leaves gaps of 0.35.
void dashedAcross(Sketch& s, const Frame& f, float y, SketchColor c) {
  for (float x = -kHalfView; x < kHalfView; x += 0.8f)
    s.line({f.X(x), f.Y(y)}, {f.X(x + 0.45f), f.Y(y)}, c, 2);
}

// A stage scene, and a cycle that plays it; else the exit status.
std::optional<int> checkMapRequest(const ContentDB& db, const std::string& scene, int cycle,
                                   std::ostream& err) {
  // cyclesOf answers for an unknown scene name too, with the odd cycles, so the scene has to be
  // checked before this list is used.
  const auto cycles = game::cyclesOf(scene);
  if (!db.scene(scene) || (scene != "st01" && scene != "st02")) {
    err << "frostline: --course-map: no stage scene '" << scene << "' (st01 or st02)\n";
    return 2;
  }
  if (std::find(cycles.begin(), cycles.end(), cycle) == cycles.end()) {
    err << "frostline: --course-map: cycle " << cycle << " doesn't play " << scene << " (it plays "
        << (scene == "st01" ? "the odd cycles" : "the even cycles") << ")\n";
    return 2;
  }
  return std::nullopt;
}

// The snow, the track's sides, the ruler, the finish stretch, where the
// shorter cycles end, and the end line of this one.
void drawTrack(Sketch& s, const Frame& f, const game::RideModel& ride, float endY,
               const std::vector<int>& cycles) {
  const int width = s.width(), height = s.height();
  s.clear(kSnow);
  // Off the track.
  s.fill(f.X(-kHalfView), kTop, (kHalfView - ride.halfTrack) * kPpu, float(height), kShade);
  // Both side bands are given the full picture height although they start at kTop, so they run
  // past the bottom edge and leave no gap there.
  s.fill(f.X(ride.halfTrack), kTop, (kHalfView - ride.halfTrack) * kPpu, float(height), kShade);
  for (float x : {-ride.halfTrack, ride.halfTrack})
    s.line({f.X(x), kTop}, {f.X(x), float(height)}, alpha(kNavy, 90), 2);
  // Ruler every ten units.
  for (float y = 10; y > endY - 5; y -= 10) {
    // The loop's limit of five units below the end line matches the bottom of the picture as
    // drawCourseMap sizes it.
    s.line({kLeft, f.Y(y)}, {float(width), f.Y(y)}, alpha(kNavy, 30), 1);
    s.text(fixed(y, 0), kLeft / 2, f.Y(y), 15, kNavy, kSnow);
  }
  // The finish stretch, where the sleigh may stand, and the shorter courses' ends.
  s.fill(f.X(-ride.halfTrack), f.Y(endY + game::kFinishStretch), 2 * ride.halfTrack * kPpu,
         game::kFinishStretch * kPpu, alpha(kGold, 40));
  for (int c : cycles) {
    float y = 0;
    game::StageManager::endlineY(c, y);
    // Courses run towards lower y, so an end at or below this one isn't a shorter course. This
    // also skips the cycle being drawn.
    if (y <= endY) continue;
    dashedAcross(s, f, y, alpha(kRed, 110));
    s.text("end of cycles " + cyclePair(c), f.X(5.5f), f.Y(y) - 12, 14, alpha(kRed, 200), kSnow);
  }
  // The end line, as the player sees it.
  if (!s.sprite("course_finish", f.X(0), f.Y(endY), 2 * ride.halfTrack * kPpu, 2.4f * kPpu))
    s.fill(f.X(-ride.halfTrack), f.Y(endY) - 0.5f * kPpu, 2 * ride.halfTrack * kPpu, kPpu, kRed);
}

// A thing on the course: its picture, and the box the check uses.
void drawItem(Sketch& s, const Frame& f, const CourseItem& it) {
  // An item without a sprite name gets a zero size and so no picture, but its box below is still
  // drawn.
  const Vec2 doc = it.sprite.empty() ? Vec2{} : s.spriteSize(it.sprite);
  if (doc.x > 0) {
    // Width and height are taken without their sign, and the mirroring goes to the sprite call as
    // a flag. A sprite 200 wide at scale -1.5 comes out 200 * 1.5 / 100 * 24 = 72 pixels wide,
    // flipped.
    const float w = std::fabs(it.spriteScale.x) * doc.x / 100 * kPpu;
    const float h = std::fabs(it.spriteScale.y) * doc.y / 100 * kPpu;
    s.sprite(it.sprite, f.X(it.pos.x), f.Y(it.pos.y), w, h, it.spriteScale.x < 0);
  }
  switch (it.kind) {
    case CourseKind::Tree:
    case CourseKind::Rock:
      // The reach is drawn because the solver tests hurting items against it: the skier must miss
      // the obstacle at any size it may be drawn at.
      drawBox(s, f, it.reach, it.pass ? alpha(kGold, 230) : alpha(kRed, 200), 2);
      if (it.pass) s.text("pass", f.X(it.pos.x), f.Y(it.reach.y0) + 8, 12, kNavy, kGold);
      break;
    case CourseKind::BigRock:
      drawBox(s, f, it.reach, alpha(kNavy, 60), 1);
      break;
    case CourseKind::Gift:
      // A gift shows its core instead, since the solver counts it only when the skier overlaps
      // that smaller box.
      drawBox(s, f, it.core, alpha(kGold, 255), 2);
      break;
    case CourseKind::Heart:
      drawBox(s, f, it.reach, alpha(kRed, 120), 1);
      break;
    case CourseKind::Zombie:
    case CourseKind::Zombie2:
      drawBox(s, f, it.reach, alpha(kGreen, 160), 2);
      break;
    case CourseKind::Marker:
      // A marker has no footprint, so it gets a frame of fixed pixel size around its name.
      s.outline(f.X(it.pos.x) - 40, f.Y(it.pos.y) - 12, 80, 24, alpha(kBlue, 200), 2);
      s.text(it.name, f.X(it.pos.x), f.Y(it.pos.y), 13, kNavy, kSnow);
      break;
  }
}

// The solver's line and its taps; the gifts it takes are ringed, and every
// gift numbered down the course.
void drawLine(Sketch& s, const Frame& f, const game::LineResult& line, const game::CourseLayout& l,
              const std::vector<const CourseItem*>& gifts) {
  // Starting at 1 pairs each point with the one before, and draws nothing when the path is empty.
  for (std::size_t i = 1; i < line.path.size(); ++i)
    s.line({f.X(line.path[i - 1].x), f.Y(line.path[i - 1].y)},
           {f.X(line.path[i].x), f.Y(line.path[i].y)}, alpha(kBlue, 200), 3);
  for (const Vec2 t : line.taps) s.fill(f.X(t.x) - 4, f.Y(t.y) - 4, 8, 8, kNavy);
  // These are indexes into l.items, so `l` must be the same layout the line was solved on.
  for (int gi : line.gifts) drawBox(s, f, l.items[std::size_t(gi)].reach, alpha(kBlue, 220), 3);
  for (std::size_t i = 0; i < gifts.size(); ++i)
    s.text(std::to_string(i + 1), f.X(gifts[i]->pos.x), f.Y(gifts[i]->pos.y), 22, kWhite, kNavy);
}

// What the player of a cycle ending at `endY` meets: nothing the end-line
// trigger clears.
std::vector<const CourseItem*> shownAbove(const game::CourseLayout& l, float endY) {
  // The pointers lead into l.items, so the layout must outlive the list and keep its items in
  // place. An item that straddles the end line is kept, because its upper edge is still above it.
  std::vector<const CourseItem*> shown;
  for (const auto& it : l.items)
    if (!it.hasFootprint() || it.reach.y1 > endY) shown.push_back(&it);
  return shown;
}

// The gifts among them, top first.
std::vector<const CourseItem*> giftsDown(const std::vector<const CourseItem*>& shown) {
  std::vector<const CourseItem*> gifts;
  for (const CourseItem* it : shown)
    if (it->kind == CourseKind::Gift) gifts.push_back(it);
  // Stable, so gifts at the same height keep the layout's order and the numbers on the map don't
  // change between runs.
  std::stable_sort(gifts.begin(), gifts.end(),
                   [](const CourseItem* a, const CourseItem* b) { return a->pos.y > b->pos.y; });
  return gifts;
}

// The most relaxed line that collects the goal: the one with the longest
// gaps between taps.
game::LineResult relaxedLine(const game::RideModel& ride, const game::CourseLayout& l, int goal,
                             float endY, game::LineQuery& q) {
  game::LineSolver solver(ride, l);
  q.goal = goal;
  // Lower y is further down, so the solver's ride stops kFinishStretch above the end line.
  q.stopY = endY + game::kFinishStretch;
  q.minTapGap = game::kFairTapGap;
  q.wantPath = true;
  // hardestGap tries the gaps in the order given and stops at the first that fails, so this finds
  // the longest only if the list rises. It works on its own copy of the query, so wantPath stays
  // set here.
  const float hardest = solver.hardestGap(q, game::difficultyGaps());
  // Zero means that even the first gap failed. The query then keeps the fair gap, and the solve
  // below still gives the best line there is for the map. The caller reads the gap used back from
  // `q`.
  if (hardest > 0) q.minTapGap = hardest;
  return solver.solve(q);
}

}  // namespace

int drawCourseMap(const ContentDB& db, const std::string& scene, int layout, int cycle,
                  const std::string& path, std::ostream& out, std::ostream& err) {
  if (auto code = checkMapRequest(db, scene, cycle, err)) return *code;
  game::RideModel ride;
  std::vector<game::CourseLayout> layouts;
  try {
    ride = game::readRideModel(db);
    layouts = game::readLayouts(db, scene);
  } catch (const ContentError& e) {
    err << "frostline: content error: " << e.what() << "\n";
    return 2;
  }
  // `layout` counts from 1: 1 is the first of the ten that readLayouts returns, read from the
  // field stage001.
  const game::CourseLayout& l = layouts[std::size_t(layout - 1)];
  float endY = 0;
  game::StageManager::endlineY(cycle, endY);
  const int goal = game::giftGoal(cycle);

  const std::vector<const CourseItem*> shown = shownAbove(l, endY);
  const std::vector<const CourseItem*> gifts = giftsDown(shown);
  int giftsAbove = 0;
  // Counts a gift only when its whole reach is above the end line. One that straddles the line is
  // drawn and numbered but not counted here.
  for (const CourseItem* g : gifts) giftsAbove += g->reach.y0 > endY;

  game::LineQuery q;
  // Must come before the verdict is put together, since the call sets q.minTapGap.
  const game::LineResult line = relaxedLine(ride, l, goal, endY, q);
  std::string summary = scene + " " + l.name + ", cycle " + std::to_string(cycle) + ": goal " +
                        std::to_string(goal) + ", " + std::to_string(giftsAbove) +
                        " gifts above the end line (y " + fixed(endY, 0) + ")";
  std::string verdict =
      line.found ? "line shown: taps at least " + fixed(q.minTapGap, 2) + " s apart, no hit"
                 : "NO hit-free line collects the goal (best " + std::to_string(line.best) + ")";

  const Frame f;
  // 64 + 23 * 24 + 8 = 624 pixels, whatever the layout. The height follows the end line: at y -100
  // it is 84 + 117 * 24 = 2892.
  const int width = int(kLeft + 2 * kHalfView * kPpu + 8);
  const int height = int(f.Y(endY - 5));
  Sketch s(width, height, db.root + "/art");
  if (!s.ok()) {
    // What the solver found holds even without a picture of it.
    out << summary << "; " << verdict << "\n";
    err << "frostline: --course-map: " << s.error() << "\n";
    return 1;
  }
  // The track clears the whole canvas, so it goes first; the items cover it, and the line and gift
  // numbers stay readable on top.
  drawTrack(s, f, ride, endY, game::cyclesOf(scene));
  for (const CourseItem* it : shown) drawItem(s, f, *it);
  drawLine(s, f, line, l, gifts);
  s.sprite("ch_skier", f.X(ride.start.x), f.Y(ride.start.y), 1.4f * kPpu, 1.4f * kPpu);

  // The title strip is painted last, so that a picture reaching above the course can't cover the
  // text.
  s.fill(0, 0, float(width), kTop - 8, kWhite);
  s.text(summary, float(width) / 2, 26, 14, kNavy, kWhite);
  s.text(verdict, float(width) / 2, 54, 14, line.found ? kNavy : kRed, kWhite);
  if (std::string why; !s.savePng(path, &why)) {
    err << "frostline: can't write the course map to " << path << ": " << why << "\n";
    return 1;
  }
  out << summary << "; " << verdict << "\n";
  return 0;
}

int checkCourseContent(const ContentDB& db, std::ostream& out, std::ostream& err) {
  std::vector<game::LayoutReport> reports;
  try {
    reports = game::checkCourses(db);
  } catch (const ContentError& e) {
    err << "frostline: content error: " << e.what() << "\n";
    return 2;
  }
  // With nothing to report the check succeeds without printing.
  if (reports.empty()) return 0;
  out << "courses OK: " << reports.size()
      << " layouts; gifts above the end line / goal, and the longest tap gap that still "
         "collects the goal, by cycle:\n";
  // One row a layout. A cycle with 12 gifts above its end line, a goal of 8 and a longest gap of
  // 0.6 reads "c1 12/8 0.60s".
  for (const auto& r : reports) {
    out << "  " << r.scene << " " << r.layout;
    for (const auto& c : r.cycles)
      out << "  c" << c.cycle << " " << c.giftsAbove << "/" << c.goal << " "
          << fixed(c.hardestGap, 2) << "s";
    out << "\n";
  }
  return 0;
}

}  // namespace fl::app
