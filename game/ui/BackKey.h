#pragma once
// The back key, on a platform that has one (an Android phone's back button,
// a desktop's Escape), acts on what is on top. A screen that can be closed
// (the quit panel itself, a confirmation, the services' screens, the rating
// prompt) closes as its own cancel button would close it: the key presses
// that button, so the two can never disagree. With none of them open the key
// opens the quit panel, whose confirm button calls AppExit. The quit panel
// holds game time still while it is up (PauseGame); it never pauses a game
// that is not running. While the advert card is up the key is the card's.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class BackKey : public Behaviour {
 public:
  static void reflect(TypeBuilder<BackKey>& t);

  /// The quit panel.
  ObjectRef quitPanel;
  /// The cancel buttons of the screens the key closes, the topmost screen
  /// first: the first one whose button is showing is pressed.
  std::vector<ObjectRef> closes;

  /// Acts on the screen on top in a frame where the back key went down.
  void update() override;
  /// Quits the app.
  void AppExit();
};

}  // namespace fl::game
