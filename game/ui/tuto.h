#pragma once
// The obstacle tutorial panel: shows the picture and the caption of the
// obstacle chosen in `settuto` when it is activated, and its button starts
// the run countdown.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class tuto : public Behaviour {
 public:
  static void reflect(TypeBuilder<tuto>& t);

  /// 1 tree, 2 rock, 3 snowball; any other value leaves the panel as it is.
  int settuto = 0;
  ObjectRef tree, rock, snowball;
  /// Carries the caption label.
  ObjectRef texts;

  void onEnable() override;
  /// Writes run state 13 and closes the panel.
  void GoState13();
};

}  // namespace fl::game
