// The gift goal's sleigh and the clean-up of what an attempt leaves behind.
#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "game/run/GameManager.h"
#include "game/zombies/ZombieKind.h"

namespace fl::game {

namespace {
// The sleigh waits this far above the game-over line and keeps this far from
// the playfield's edges.
constexpr float kSleighAbove = 5;
constexpr float kSleighEdge = 2;
// Its drawn size; the left half of the track mirrors it to face the middle.
constexpr float kSleighScale = 3;
// Spawned zombies carry this marker; the ones a layout places keep theirs.
constexpr int kSpawnedZombie = 1;
}  // namespace

void GameManager::MakeHouses() {
  SceneObject* line = engine().findWithTag("gameover");
  SceneObject* s = sleigh.get();
  // The goal needs the line to measure from; a stage without one has no
  // sleigh to reach.
  if (!line || !s) return;
  housepox = engine().random().range(kSleighEdge - setpoint.x, setpoint.x - kSleighEdge);
  housepoy = line->position().y + kSleighAbove;
  s->setPosition({housepox, housepoy, 0});
  const float sx = housepox < 0 ? -kSleighScale : kSleighScale;
  s->setLocalScale({sx, kSleighScale, 1});
  s->setActive(true);
  engine().trace().emit("sleigh", [&](nlohmann::json& j) {
    j["x"] = housepox;
    j["y"] = housepoy;
    j["sx"] = sx;
  });
}

void GameManager::DestroyBox() {
  for (SceneObject* o : engine().findAllWithTag("box")) {
    const auto* marker = o->getComponent<ZombieKind>();
    if (marker && marker->check == kSpawnedZombie) o->setActive(false);
  }
}

void GameManager::DestroyHut() {
  for (SceneObject* o : engine().findAllWithTag("hut")) o->setActive(false);
}

void GameManager::DestroyFX() {
  for (SceneObject* o : engine().findAllWithTag("FX")) o->setActive(false);
  // A gift still flying to the counter would land in the new attempt and
  // count there.
  for (SceneObject* o : engine().findAllWithTag("giftani")) o->setActive(false);
}

}  // namespace fl::game
