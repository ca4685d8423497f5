#pragma once
// How the game's window presents itself to the desktop: its class (the one
// the menu entry names, so a dock matches the window to the entry and its
// icon) and its own icon, for desktops that draw the window's.
#include <SDL.h>

namespace fl::sdl_window {

extern const char* const kIconSvg;  ///< the packaged icon art, as SVG text
extern const char* const kAppId;    ///< the desktop entry's id

/// Names the window class after the desktop entry (X11's WM_CLASS, Wayland's
/// app id). Before the video subsystem starts; a class the user set in
/// SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS stays.
void nameWindowClass();

/// Gives `window` the game's icon. Best effort: a window without one still
/// works, so a picture that doesn't render is silently left out.
void setWindowIcon(SDL_Window* window);

}  // namespace fl::sdl_window
