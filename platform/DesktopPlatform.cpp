/*
 * Answers platform requests through SDL, turning its zero-for-success results into true.
 */
#include "platform/DesktopPlatform.h"

#include <SDL.h>

namespace fl {

std::string DesktopPlatform::platformName() const {
  return SDL_GetPlatform();
}

std::string DesktopPlatform::temporaryCachePath() {
  std::string dir = configuredCacheDir();
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath("Frostline", "cache");
    if (!pref) return {};
    dir = pref;
    // SDL allocated the string, so it is copied first and then freed with SDL's own function.
    SDL_free(pref);
  }
  return ensureDir(dir);
}

bool DesktopPlatform::launch(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

bool DesktopPlatform::setClipboardText(const std::string& text) {
  // The base class is told too, but only SDL's result is returned.
  HeadlessPlatform::setClipboardText(text);
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace fl
