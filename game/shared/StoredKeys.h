#pragma once
// Every setting the game stores, with its default and the values it can
// hold. A stored value outside its range was not written by the game (an
// edited or damaged file) and reads as missing.
#include <string_view>

#include "engine/settings/Settings.h"

namespace fl::game {

struct StoredKey {
  std::string_view name;
  int defaultValue;
  int lo, hi;
};

namespace stored {
// The cycle past the last is the ending; a stage one past the cycle's last
// is what a run killed between NextStage's two writes leaves.
inline constexpr StoredKey kGameCycle{"gamecycle", 1, 1, 11};
inline constexpr StoredKey kStageAdd{"stageadd", 1, 1, 11};
inline constexpr StoredKey kTopStage{"topstage", 1, 1, 1000};
inline constexpr StoredKey kStageClear{"stageclear", 0, 0, 1};
inline constexpr StoredKey kRate{"rate", 0, 0, 1};
inline constexpr StoredKey kTuto{"tuto", 0, 0, 1};
inline constexpr StoredKey kSound{"sound", 1, 0, 1};
// The effects' level in percent (the settings panel moves it in tens); 0 is
// silent without touching the sound switch.
inline constexpr StoredKey kEffectsVolume{"effectsvolume", 100, 0, 100};
// The sound bed's level (music and wind) in percent, kept apart from the
// effects' so a player can have one without the other.
inline constexpr StoredKey kMusicVolume{"musicvolume", 70, 0, 100};
// 1: the camera never shakes, and a zombie's grab zooms in only part of the
// way and eases back out from wherever the view stands, never snapping.
inline constexpr StoredKey kReducedMotion{"reducedmotion", 0, 0, 1};
inline constexpr StoredKey kOpenCheck{"opencheck", 0, 0, 1};
inline constexpr StoredKey kWarning{"warning", 0, 0, 1};
inline constexpr StoredKey kAch01{"ach01", 0, 0, 1};
inline constexpr StoredKey kAch02{"ach02", 0, 0, 1};
inline constexpr StoredKey kAch03{"ach03", 0, 0, 1};
inline constexpr StoredKey kAch04{"ach04", 0, 0, 1};
inline constexpr StoredKey kAch05{"ach05", 0, 0, 1};
// The desktop's window: 0 a window, 1 fullscreen. Written when the player
// chooses (F11, Alt+Enter, the settings, --fullscreen or --window).
inline constexpr StoredKey kFullscreen{"fullscreen", 0, 0, 1};

// What "reset progress" puts back to its default: where the next ride starts
// and whether the game was completed. The best stage and the achievements
// stay (the game services hold them too and never give them back), and so
// do the player's choices: tutorials and intro seen, the warning, the rating
// and every setting.
inline constexpr StoredKey kProgress[] = {kGameCycle, kStageAdd, kStageClear};
}  // namespace stored

inline int readStored(const Settings& s, const StoredKey& k) {
  return s.getInt(k.name, k.defaultValue, k.lo, k.hi);
}

}  // namespace fl::game
