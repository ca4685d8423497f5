/*
 * Moves a snowball across the slope, one step per frame, and turns it round at the side edges.
 * onEnable sets the heading and starts Descend under the name MonsterMove; each frame Descend
 * calls MoveDown and then BallRotate. MoveDown settles the heading and the spin sign, so
 * BallRotate sees a turn in the same frame.
 */
#include "game/course/SnowballRoll.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void SnowballRoll::reflect(TypeBuilder<SnowballRoll>& t) {
  t.field("posinfo", &SnowballRoll::marginMarker)
      .required()
      .field("ball", &SnowballRoll::ball)
      .required()
      .field("trail", &SnowballRoll::trail)
      .field("monvec", &SnowballRoll::headingLeft)
      .field("sp", &SnowballRoll::speed)
      .op("DelSelf", &SnowballRoll::returnToPool)
      .op("Stop", &SnowballRoll::Stop)
      .routine("MonsterMove", &SnowballRoll::Descend);
}

void SnowballRoll::onEnable() {
  if (trail) trail->setActive(false);
  headingLeft = 1;
  startRoutine("MonsterMove");
  measureMargin();
  rovec = 1;
  if (trail) trail->setActive(true);
}

void SnowballRoll::start() {
  const auto* run = world().service<RunContext>();
  limit = run ? run->spawnAnchor : Vec3{};
}

void SnowballRoll::returnToPool() {
  if (trail) trail->setActive(false);
  object().setActive(false);
}

void SnowballRoll::Stop() {
  stopAllRoutines();
}

void SnowballRoll::measureMargin() {
  if (marginMarker) margin = std::fabs(object().position().x - marginMarker->position().x);
}

Routine SnowballRoll::Descend() {
  for (;;) {
    MoveDown();
    BallRotate();
    co_await nextFrame();
  }
}

// The step runs along the snowball's own axis, so a half turn about y sends the same negative step
// the other way. With limit.x 5 and margin 1, an x of -4.2 is put back to -4 and the heading
// becomes right.
void SnowballRoll::MoveDown() {
  SceneObject& o = object();
  o.translate({-speed * engine().time().deltaTime, 0, 0});
  Vec3 p = o.position();
  if (headingLeft == 1 && p.x - margin < -limit.x) {
    o.setPosition({margin - limit.x, p.y, p.z});
    rovec = -1;
    reverse();
    headingLeft = 0;
  }
  p = o.position();
  if (headingLeft == 0 && p.x + margin > limit.x) {
    o.setPosition({limit.x - margin, p.y, p.z});
    rovec = 1;
    reverse();
    headingLeft = 1;
  }
}

void SnowballRoll::reverse() {
  SceneObject& o = object();
  const Vec3 e = o.euler();
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
}

// ballroz sums seconds and isn't reset on activation; 0.5 gives 250 degrees, or -250 while rovec
// is -1.
void SnowballRoll::BallRotate() {
  ballroz += engine().time().deltaTime;
  if (ball) ball->setEuler({0, 0, ballroz * kSpin * float(rovec)});
}

}  // namespace fl::game
