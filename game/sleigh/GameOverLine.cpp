/*
 * Ends the run on contact with the skier, alone or inside a snowball, by writing the shared run
 * state.
 */
#include "game/sleigh/GameOverLine.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/skier/Skier.h"

namespace fl::game {

void GameOverLine::reflect(TypeBuilder<GameOverLine>&) {}

void GameOverLine::onTriggerEnter(Collider& other) {
  auto* run = world().service<RunContext>();
  SceneObject& o = other.object();
  if (o.compareTag("ch") || o.compareTag("chsmall") || o.compareTag("chbig")) {
    if (run) run->state = RunState::GameOver;
  } else if (o.compareTag("snowball") && o.getComponentInChildren<Skier>()) {
    // With no run context, a ball carrying the skier takes the else branch too; one without a
    // parent is left as it is.
    if (run && run->trapped)
      run->state = RunState::GameOver;
    else if (SceneObject* root = o.parent())
      root->setActive(false);
  }
}

}  // namespace fl::game
