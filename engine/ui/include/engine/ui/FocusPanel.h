#pragma once
// A panel the keyboard and the gamepad can work without a pointer. While it
// is the topmost active panel (UiSystem::topPanel), the confirm key presses
// its focused button, the arrows, Tab and the d-pad move the focus among its
// buttons, and the front end rings the focused one so the player sees what
// the key will press. Its buttons are the Buttons on the panel's object and
// under it, in tree order, that a pointer could press now: active,
// interactable and drawn at some size (not while a pop starts from nothing).
//
// Each time the panel opens (becomes active) the focus goes back to `main`,
// the button a player most likely wants. While `main` is not showing (the
// continue offer's button waits for its advert) nothing is focused and the
// confirm key presses nothing: a key mashed as the panel comes up must not
// land on whatever else is there (Give up). The first move then starts on
// the panel's first button. A panel whose only button must never be pressed
// in passing (the advert card's Close, which forfeits the reward) names no
// `main` at all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace fl {

template <class T>
class TypeBuilder;
class Button;
class UiSystem;

/// Where a focus move goes: by screen direction (arrows, d-pad) or along the
/// panel's buttons in tree order (Tab, Shift+Tab), wrapping at the ends.
enum class FocusStep { Up, Down, Left, Right, Next, Previous };

class FocusPanel final : public Component {
 public:
  /// The button the focus starts on: on this object or under it; null for
  /// no default.
  ObjectRef main;

  /// The button the confirm key would press now; null when the panel has no
  /// active, interactable button.
  Button* focused() const;
  /// Moves the focus one step among the panel's buttons as `ui` lays them
  /// out; a direction with no button that way keeps the focus where it is.
  /// Returns the newly focused button (null when there is none).
  Button* move(FocusStep step, const UiSystem& ui);
  /// The panel's active, interactable buttons, in tree order.
  std::vector<Button*> buttons() const;

  void onEnable() override;

  static void reflect(TypeBuilder<FocusPanel>& t);

 private:
  ObjectRef current_;
};

}  // namespace fl
