/*
 * Launches snowballs from the pool at a fixed interval, on the orders of the world's SlideControl.
 * Activation picks the kind from the object's name, loads the cycle's ranges through SetStage and
 * requests a start; update turns requests into starting or stopping the GoSnowBall routine. Each
 * pass of that routine waits, then hands the cycle's ranges to setBallRanges, which draws the
 * values, puts the kind's additions on top and activates a clone.
 */
#include "game/course/SnowStage.h"

#include <array>
#include <string_view>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "game/course/ObjectPooler.h"
#include "game/course/SnowballRoll.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/shared/SlideControl.h"
#include "game/skier/Skier.h"

namespace fl::game {

namespace {

// What a spawner's name makes of it: the pool tag it launches and what it
// adds to every draw. The big ball comes less often but faster, steeper and
// far larger.
struct SlideKind {
  std::string_view spawner;
  const char* tag;
  float scadd, timeadd, rotateadd, speedadd;
};
constexpr std::array<SlideKind, 2> kSlideKinds{{
    {"stage014", "smball", 0, 0, 1, 0},
    {"stage013", "sball", 2, 1, 5, 5},
}};

// One row per pair of cycles: later cycles launch more often, faster,
// flatter and bigger.
struct SlideRow {
  float maketime;
  float speedmin, speedmax;
  float rotatemin, rotatemax;
  float scalemin, scalemax;
};
constexpr int kLastCycle = 10;
constexpr std::array<SlideRow, kLastCycle / 2> kSlideRows{{
    {6, 10, 12, 20, 30, 1, 1.5f},
    {5, 10, 13, 19, 29, 1.2f, 1.7f},
    {4, 11, 13, 18, 28, 1.3f, 1.8f},
    {3, 11, 14, 17, 27, 1.4f, 1.9f},
    {2, 13, 15, 16, 26, 1.5f, 2},
}};

// Balls come in this far above the spawn anchor, just over the top of the view.
constexpr float kLaunchAbove = 3;

}  // namespace

void SnowStage::reflect(TypeBuilder<SnowStage>& t) {
  t.op("SetStage", &SnowStage::SetStage).routine("GoSnowBall", &SnowStage::launchBalls);
}

void SnowStage::onEnable() {
  for (const SlideKind& k : kSlideKinds) {
    if (object().name() != k.spawner) continue;
    st = k.tag;
    scadd = k.scadd;
    timeadd = k.timeadd;
    rotateadd = k.rotateadd;
    speedadd = k.speedadd;
  }
  SetStage();
  if (SlideControl* control = world().service<SlideControl>()) control->request = kStart;
}

void SnowStage::SetStage() {
  const auto* run = world().service<RunContext>();
  const int cycle = run ? run->cycle : 0;
  if (cycle < 1 || cycle > kLastCycle) return;
  // Two cycles share a row: 1 and 2 give index 0, 3 and 4 give 1, 9 and 10 give 4, the last.
  const SlideRow& r = kSlideRows[std::size_t((cycle - 1) / 2)];
  maketime = r.maketime;
  bspeedmin = r.speedmin;
  bspeedmax = r.speedmax;
  brotatemin = r.rotatemin;
  brotatemax = r.rotatemax;
  bscalemin = r.scalemin;
  bscalemax = r.scalemax;
}

// For the big ball in cycle 1 this gives an interval of 6 + 1 = 7, speed 15 to 17, tilt 25 to 35
// and size 3 to 3.5.
SnowStage::Ranges SnowStage::ranges() const {
  return {maketime + timeadd,     bspeedmin + speedadd,   bspeedmax + speedadd,
          brotatemin + rotateadd, brotatemax + rotateadd, bscalemin + scadd,
          bscalemax + scadd};
}

void SnowStage::update() {
  SlideControl* control = world().service<SlideControl>();
  if (!control) return;
  int& state = control->request;
  if (state == kStop) {
    stopAllRoutines();
    state = kHandled;
  } else if (const auto* run = world().service<RunContext>();
             state == kStart && run && run->state == RunState::Running) {
    // A start stays pending, looked at again in each update, until the run is Running; marking it
    // handled keeps the next update from starting a second launcher.
    startRoutine("GoSnowBall");
    state = kHandled;
  }
}

Routine SnowStage::launchBalls() {
  for (;;) {
    // The interval is read at each pass, so a SetStage takes effect from the next wait on.
    co_await wait(maketime + timeadd);
    const auto* run = world().service<RunContext>();
    if (!(run && run->trapped))
      setBallRanges(bspeedmin, bspeedmax, brotatemin, brotatemax, bscalemin, bscalemax);
  }
}

void SnowStage::setBallRanges(float smin, float smax, float rmin, float rmax, float scmin,
                              float scmax) {
  Random& rnd = engine().random();
  const float speed = rnd.range(smin, smax);
  const float tilt = rnd.range(rmin, rmax);
  const float size = rnd.range(scmin, scmax);
  const auto* run = world().service<RunContext>();
  setpoint = run ? run->spawnAnchor : Vec3{};
  ObjectPooler* pool = world().service<ObjectPooler>();
  SceneObject* b = pool && !st.empty() ? pool->GetPooledObject(st) : nullptr;
  // With no free clone the three draws above are spent, the one for x is not.
  if (!b) return;
  const float x = rnd.range(0.0f, setpoint.x);
  b->setPosition({x, setpoint.y + kLaunchAbove, 0});
  b->setEuler({0, 0, tilt + rotateadd});
  b->setLocalScale({size + scadd, size + scadd, 1});
  if (auto* m = b->getComponent<SnowballRoll>()) m->speed = speed + speedadd;
  // Comes last, so the clone wakes already placed and sized and the pool's spawn trace reports
  // this position.
  b->setActive(true);
}

}  // namespace fl::game
