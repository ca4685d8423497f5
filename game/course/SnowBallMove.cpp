/*
 * Moves its object back and forth between -limit.x and limit.x while the ball picture spins. Each
 * activation measures the margin and starts the MonsterMove routine, which moves and then spins
 * the ball once a frame. The limits are taken from the run's spawn anchor in start().
 */
#include "game/course/SnowBallMove.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void SnowBallMove::reflect(TypeBuilder<SnowBallMove>& t) {
  t.field("posinfo", &SnowBallMove::marginMarker)
      .required()
      .field("ball", &SnowBallMove::ball)
      .required()
      .field("trail", &SnowBallMove::trail)
      .field("monvec", &SnowBallMove::headingLeft)
      .field("sp", &SnowBallMove::speed)
      .op("DelSelf", &SnowBallMove::DelSelf)
      .op("Stop", &SnowBallMove::Stop)
      .routine("MonsterMove", &SnowBallMove::Descend);
}

void SnowBallMove::onEnable() {
  if (trail) trail->setActive(false);
  headingLeft = 1;
  startRoutine("MonsterMove");
  measureMargin();
  rovec = 1;
  if (trail) trail->setActive(true);
}

void SnowBallMove::start() {
  const auto* run = world().service<RunContext>();
  limit = run ? run->spawnAnchor : Vec3{};
}

void SnowBallMove::DelSelf() {
  if (trail) trail->setActive(false);
  object().setActive(false);
}

void SnowBallMove::Stop() {
  stopAllRoutines();
}

void SnowBallMove::measureMargin() {
  // An absolute distance, so the marker may sit on either side: with the object at x 3, a marker
  // at 4 or at 2 gives 1.
  if (marginMarker) margin = std::fabs(object().position().x - marginMarker->position().x);
}

Routine SnowBallMove::Descend() {
  for (;;) {
    MoveDown();
    BallRotate();
    co_await nextFrame();
  }
}

void SnowBallMove::MoveDown() {
  SceneObject& o = object();
  o.translate({-speed * engine().time().deltaTime, 0, 0});
  Vec3 p = o.position();
  // With limit.x 5 and margin 1, an object at -4.2 reaches -5.2, is set back to -4 and turned;
  // clearing headingLeft keeps this edge from firing again.
  if (headingLeft == 1 && p.x - margin < -limit.x) {
    o.setPosition({margin - limit.x, p.y, p.z});
    rovec = -1;
    SwitchVec();
    headingLeft = 0;
  }
  // Read again because the left edge may just have moved it.
  p = o.position();
  if (headingLeft == 0 && p.x + margin > limit.x) {
    o.setPosition({limit.x - margin, p.y, p.z});
    rovec = 1;
    SwitchVec();
    headingLeft = 1;
  }
}

void SnowBallMove::SwitchVec() {
  SceneObject& o = object();
  const Vec3 e = o.euler();
  // Only exact angles of 0 and 180 are flipped; z is kept.
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
}

void SnowBallMove::BallRotate() {
  ballroz += engine().time().deltaTime;
  if (ball) ball->setEuler({0, 0, ballroz * kSpin * float(rovec)});
}

}  // namespace fl::game
