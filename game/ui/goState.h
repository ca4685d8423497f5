#pragma once
// Button hook of the tutorial panels without an obstacle picture: starts the
// run countdown and closes the panel it sits on.
#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class goState : public Behaviour {
 public:
  static void reflect(TypeBuilder<goState>& t);
  /// Writes run state 13 and deactivates its own object.
  void GoState13();
};

}  // namespace fl::game
