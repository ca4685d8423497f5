#pragma once
// The courses as a designer reasons about them: the stage scenes' layouts
// read from content as plain boxes on the slope, and the ride of the skier as
// geometry. The course check, the line solver and the course map work on
// this; the game itself never does.
//
// Footprints are the colliders of the placed objects at the sizes their
// behaviours may draw: `reach` is the largest (every size and mirroring an
// obstacle may take, the box to keep clear of), `core` the smallest (what a
// pickup is sure to cover, whatever size it drew).
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/core/Math.h"

namespace fl::game {

/// An axis-aligned box in world units.
struct CourseBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const CourseBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float cx() const { return (x0 + x1) / 2; }
  float cy() const { return (y0 + y1) / 2; }
};

enum class CourseKind { Tree, Rock, BigRock, Gift, Heart, Zombie, Zombie2, Marker };

const char* courseKindName(CourseKind k);

struct CourseItem {
  CourseKind kind = CourseKind::Marker;
  std::string name;   ///< the object's name in its layout
  std::string where;  ///< the file (and line) it was placed by
  Vec2 pos;           ///< world position
  bool pass = false;  ///< a tree that lets the skier through (it still hurts)
  CourseBox reach, core;
  /// For pictures: a sprite of it and its size in units per sprite unit
  /// (a typical draw; negative x: mirrored).
  std::string sprite;
  Vec2 spriteScale{1, 1};
  /// Trees, rocks and gift boxes: every picture an activation may draw.
  std::vector<std::string> variants;
  /// Trees and rocks: touching one costs energy.
  bool hurts() const { return kind == CourseKind::Tree || kind == CourseKind::Rock; }
  bool hasFootprint() const { return !reach.empty(); }
};

struct CourseLayout {
  std::string scene;  ///< "st01"
  std::string name;   ///< "stage003"
  int index = 0;      ///< 1..10: the stage in the cycle
  std::vector<CourseItem> items;
};

/// How the skier rides, from the game scene and the character's rules.
struct RideModel {
  float speed = 8;                               ///< units per second along its heading
  float tiltDeg = 15;                            ///< below the horizontal
  float halfTrack = 8.6f;                        ///< the track's half-width
  float margin = 0.7f;                           ///< the skier's own edge margin
  Vec2 start{5.925f, 8.267f};                    ///< where a run puts it, heading left
  CourseBox body{-0.75f, -1.07f, 0.75f, 0.87f};  ///< its collider's extent around it, tilted
  float vx() const;
  float vy() const;  ///< positive: units per second downwards
  float band() const { return halfTrack - margin; }
};

/// The ride as the game scene "game" sets it up. Throws ContentError when
/// the scene lacks the character.
RideModel readRideModel(const ContentDB& db);

/// The ten layouts of a stage scene, in stage order, as its StageManager
/// names them. Throws ContentError when the scene has no StageManager.
std::vector<CourseLayout> readLayouts(const ContentDB& db, const std::string& scene);

/// The stage scenes: the scene of each cycle, odd cycles first.
std::vector<std::string> stageScenes();
/// The cycles that play a stage scene, in order (st01: 1, 3, 5, 7, 9).
std::vector<int> cyclesOf(const std::string& scene);

}  // namespace fl::game
