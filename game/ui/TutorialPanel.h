#pragma once
// The obstacle tutorial panel: shows the picture and the caption of the
// obstacle chosen in `obstacle` when it is activated, and its button starts
// the run countdown.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class TutorialPanel : public Behaviour {
 public:
  static void reflect(TypeBuilder<TutorialPanel>& t);

  /// The obstacles a panel can present, as `obstacle` numbers them.
  static constexpr int kTree = 1;
  static constexpr int kRock = 2;
  static constexpr int kSnowball = 3;

  /// kTree, kRock or kSnowball; any other value leaves the panel as it is.
  int obstacle = 0;
  ObjectRef tree, rock, snowball;
  /// Carries the caption label.
  ObjectRef texts;

  void onEnable() override;
  /// Starts the run countdown and closes the panel.
  void GoState13();
};

}  // namespace fl::game
