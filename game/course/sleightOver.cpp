/*
 * Turns contacts at the end of the course into a game over or a discarded snowball.
 */
#include "game/course/sleightOver.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/character/chMove.h"
#include "game/run/GameManager.h"

namespace fl::game {

void sleightOver::reflect(TypeBuilder<sleightOver>&) {}

void sleightOver::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig")) {
    // This write is only a request: once the stage is cleared, GameManager::update sets it back to
    // Idle.
    GameManager::state = RunState::GameOver;
  } else if (o.compareTag("snowball") && o.getComponentInChildren<chMove>()) {
    if (chMove::insnowball)
      GameManager::state = RunState::GameOver;
    else if (SceneObject* root = o.parent())
      root->setActive(false);
  }
}

}  // namespace fl::game
