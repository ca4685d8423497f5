#pragma once
// What each key and gamepad button does, by the names SDL gives them
// (SDL_GetKeyName, SDL_GameControllerGetStringForButton), so that the window
// and a headless input script go through one table:
//   Space, Return, Keypad Enter, gamepad a     confirm
//   Up, Down, Left, Right, gamepad dpup ...    move the focus (a tap while riding)
//   Tab, Shift+Tab                             next, previous button
//   Escape, AC Back, gamepad b                 back (the panel's cancel)
//   P, Pause, gamepad start                    pause and resume
// Names match without regard to case. Anything else does nothing. The left
// stick moves as the d-pad does (engine/sdl/InputRouter.h).
#include <string_view>

#include "engine/ui/FocusPanel.h"

namespace fl {

class Input;

struct KeyCommand {
  enum class Kind { None, Confirm, Move, Back, Pause };
  Kind kind = Kind::None;
  FocusStep step = FocusStep::Next;  ///< Move
};

/// The command of a keyboard key; `shift` turns Tab backwards.
KeyCommand commandForKey(std::string_view keyName, bool shift = false);
/// The command of a gamepad button.
KeyCommand commandForButton(std::string_view buttonName);
/// Queues the command's event on `input`; false (and nothing queued) for None.
bool pushCommand(Input& input, const KeyCommand& c);

}  // namespace fl
