#include "game/sleigh/GameOverLine.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/run/GameManager.h"
#include "game/skier/Skier.h"

namespace fl::game {

void GameOverLine::reflect(TypeBuilder<GameOverLine>&) {}

void GameOverLine::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig")) {
    GameManager::state = RunState::GameOver;
  } else if (o.compareTag("snowball") && o.getComponentInChildren<Skier>()) {
    if (Skier::inSnowball)
      GameManager::state = RunState::GameOver;
    else if (SceneObject* root = o.parent())
      root->setActive(false);
  }
}

}  // namespace fl::game
