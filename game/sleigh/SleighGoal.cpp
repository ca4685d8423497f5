#include "game/sleigh/SleighGoal.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

namespace {
// The sleigh waits this far above the game-over line and keeps this far from
// the playfield's edges.
constexpr float kSleighAbove = 5;
constexpr float kSleighEdge = 2;
// Its drawn size; the left half of the track mirrors it to face the middle.
constexpr float kSleighScale = 3;
}  // namespace

void SleighGoal::check() {
  if (run_.gifts >= run_.giftGoal && !run_.goalMet) run_.state = RunState::GiftGoalMet;
}

void SleighGoal::place() {
  SceneObject* line = engine_.findWithTag("gameover");
  SceneObject* s = sleigh_.get();
  // The goal needs the line to measure from; a stage without one has no
  // sleigh to reach.
  if (!line || !s) return;
  const float x =
      engine_.random().range(kSleighEdge - run_.spawnAnchor.x, run_.spawnAnchor.x - kSleighEdge);
  const float y = line->position().y + kSleighAbove;
  s->setPosition({x, y, 0});
  const float sx = x < 0 ? -kSleighScale : kSleighScale;
  s->setLocalScale({sx, kSleighScale, 1});
  s->setActive(true);
  engine_.trace().emit("sleigh", [&](nlohmann::json& j) {
    j["x"] = x;
    j["y"] = y;
    j["sx"] = sx;
  });
}

void SleighGoal::removeSleighs() {
  for (SceneObject* o : engine_.findAllWithTag("hut")) o->setActive(false);
}

}  // namespace fl::game
