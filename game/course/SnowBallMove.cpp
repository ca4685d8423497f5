/*
 * Rolls a snowball with one routine that moves it, turns it at the side bounds and spins its
 * picture once a frame. monvec holds the heading and rovec the spin's sign; both flip together at
 * an edge.
 */
#include "game/course/SnowBallMove.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/run/GameManager.h"

namespace fl::game {

void SnowBallMove::reflect(TypeBuilder<SnowBallMove>& t) {
  t.field("posinfo", &SnowBallMove::posinfo)
      .required()
      .field("ball", &SnowBallMove::ball)
      .required()
      .field("trail", &SnowBallMove::trail)
      .field("monvec", &SnowBallMove::monvec)
      .field("sp", &SnowBallMove::sp)
      .op("DelSelf", &SnowBallMove::DelSelf)
      .op("Stop", &SnowBallMove::Stop)
      .routine("MonsterMove", &SnowBallMove::MonsterMove);
}

void SnowBallMove::onEnable() {
  if (trail) trail->setActive(false);
  monvec = 1;
  startRoutine("MonsterMove");
  Countsetpox();
  rovec = 1;
  if (trail) trail->setActive(true);
}

void SnowBallMove::start() {
  limitpos = GameManager::setpoint;
}

void SnowBallMove::DelSelf() {
  if (trail) trail->setActive(false);
  object().setActive(false);
}

void SnowBallMove::Stop() {
  stopAllRoutines();
}

void SnowBallMove::Countsetpox() {
  if (posinfo) setpox = std::fabs(object().position().x - posinfo->position().x);
}

Routine SnowBallMove::MonsterMove() {
  for (;;) {
    MoveDown();
    BallRotate();
    co_await nextFrame();
  }
}

// The shift is along the ball's own axis, so after a half turn the same negative step carries it
// towards +x. With a bound of 8 and a margin of 0.5, a ball at -7.6 is put back to -7.5 and
// turned.
void SnowBallMove::MoveDown() {
  SceneObject& o = object();
  o.translate({-sp * engine().time().deltaTime, 0, 0});
  Vec3 p = o.position();
  if (monvec == 1 && p.x - setpox < -limitpos.x) {
    o.setPosition({setpox - limitpos.x, p.y, p.z});
    rovec = -1;
    SwitchVec();
    monvec = 0;
  }
  p = o.position();
  if (monvec == 0 && p.x + setpox > limitpos.x) {
    o.setPosition({limitpos.x - setpox, p.y, p.z});
    rovec = 1;
    SwitchVec();
    monvec = 1;
  }
}

// Only a yaw of exactly 0 or 180 is turned. The tilt in z is kept.
void SnowBallMove::SwitchVec() {
  SceneObject& o = object();
  const Vec3 e = o.euler();
  if (e.y == 0)
    o.setEuler({0, 180, e.z});
  else if (e.y == 180)
    o.setEuler({0, 0, e.z});
}

// ballroz sums seconds, not degrees: 0.1 s gives 50 degrees, or -50 once rovec flips.
void SnowBallMove::BallRotate() {
  ballroz += engine().time().deltaTime;
  if (ball) ball->setEuler({0, 0, ballroz * kSpin * float(rovec)});
}

}  // namespace fl::game
