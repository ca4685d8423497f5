#pragma once
// The back key: on a platform that has one (an Android phone's back button,
// a desktop's Escape) it opens the quit panel, whose confirm button calls
// AppExit. The panel stays until its own buttons act; its other button just
// closes it (content). While the advert card is up the key is the card's.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class androidSet : public Behaviour {
 public:
  static void reflect(TypeBuilder<androidSet>& t);

  /// The quit panel.
  ObjectRef AppOver;

  /// Opens the quit panel in a frame where the back key went down.
  void update() override;
  /// Quits the app.
  void AppExit();
};

}  // namespace fl::game
