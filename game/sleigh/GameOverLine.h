#pragma once
// The game-over line at the end of the course, past the sleigh. Stateless:
// every contact acts again.
//  - The skier at any size ("ch", "chsmall", "chbig"): RunState::GameOver.
//  - A "snowball" whose object or a child of it carries the skier:
//    RunState::GameOver while the skier is trapped (the run's `trapped`);
//    otherwise the snowball's root (the collider object's parent) is switched off.
//  - Anything else, an empty "snowball" included: nothing.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class GameOverLine : public Behaviour {
 public:
  static void reflect(TypeBuilder<GameOverLine>& t);

  void onTriggerEnter(Collider& other) override;
};

}  // namespace fl::game
