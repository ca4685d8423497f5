#include "engine/sdl/WindowLook.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace fl::sdl_window {

// SDL 2 reads these from the environment when it makes a window; there is no
// hint for them.
void nameWindowClass() {
  ::setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
}

void setWindowIcon(SDL_Window* window) {
  if (!window) return;
  // Large enough for a dock's or a task switcher's icon; the window manager
  // scales it down for a title bar.
  constexpr int kSide = 128;
  SDL_RWops* rw = SDL_RWFromConstMem(kIconSvg, int(std::strlen(kIconSvg)));
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kSide, kSide) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace fl::sdl_window
