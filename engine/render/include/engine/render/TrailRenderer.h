#pragma once
// A ribbon behind a moving object. Each frame, while emitting, the object's
// world position is recorded once it has moved minVertexDistance; a point
// lives for `time` seconds of game time (0: no trail at all). The ribbon is
// `width` wide at the object and narrows and fades to nothing at its tail.
// Points sit in a fixed ring allocated once, so a long trail drops its
// oldest points instead of growing.
//
// The ribbon is drawn among the sprites, sorted like one by sortingLayer and
// order; on a tie it goes under the sprites, so a trail given the layer and
// order of the sprite that leaves it (both 0 unless set) lies just beneath
// that sprite, and the skis show through no ribbon of their own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

class TrailRenderer final : public Component {
 public:
  static constexpr int kMaxPoints = 128;
  static void reflect(TypeBuilder<TrailRenderer>& t);

  struct Point {
    Vec2 position;
    double born = 0;
  };

  float time = 0.5f;
  float width = 0.2f;
  Color color{1, 1, 1, 0.8f};
  bool emitting = true;
  float minVertexDistance = 0.05f;
  int sortingLayer = 0;
  int order = 0;

  /// Forgets every point (a teleported object leaves no streak).
  void clear() { count_ = 0; }
  /// Live points, oldest first; the object's current position is not among
  /// them (the front end adds it as the ribbon's head).
  int pointCount() const { return count_; }
  const Point& point(int i) const { return points_[(head_ + i) % kMaxPoints]; }

  void awake() override;
  void onEnable() override { clear(); }
  void update() override;

 private:
  std::vector<Point> points_;
  int head_ = 0, count_ = 0;
};

}  // namespace fl
