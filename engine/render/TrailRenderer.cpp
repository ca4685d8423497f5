/*
 * Expires and records a trail's points in a fixed ring, once per update.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/World.h"

namespace fl {

void TrailRenderer::awake() {
  points_.assign(kMaxPoints, Point{});
}

void TrailRenderer::update() {
  const double now = world().time().time;
  if (time <= 0) {
    count_ = 0;
    return;
  }
  // Points sit in order of birth, so expiry can stop at the first one still young enough.
  while (count_ > 0 && now - point(0).born >= time) {
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) return;
  const Vec2 p = object().position().xy();
  if (count_ > 0) {
    const Vec2 d = p - point(count_ - 1).position;
    if (d.x * d.x + d.y * d.y < minVertexDistance * minVertexDistance) return;
  }
  if (count_ == kMaxPoints) {  // the ring is full: the oldest point goes
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  // With head_ 5 and count_ 127 the slot is 132 % 128 = 4.
  points_[(head_ + count_) % kMaxPoints] = {p, now};
  ++count_;
}

}  // namespace fl
