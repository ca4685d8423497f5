#pragma once
// The SDL2_mixer sound back end. At start-up it opens the sound device and
// renders every recipe of content/sounds/ into a mixer chunk in the device's
// own format, so a play during the game is only a channel pick.
//
// One-shots go to free mixer channels (32, grown up to 128 when a burst of
// sounds needs more; beyond that a one-shot is dropped rather than cutting
// another). Each channel remembers the source that last played on it, so
// stopSource() halts exactly that source's sounds.
//
//   std::string why;
//   if (auto audio = fl::makeSdlAudioBackend(contentDir, &why))
//     engine.audio().setBackend(std::move(audio));
//   else
//     ... carry on silently; `why` says what the device answered
//
// The back end must be destroyed (engine.audio().setBackend(nullptr), or the
// engine's own destruction) before SDL_Quit.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace fl {

/// Every recipe of content/sounds/ rendered to mono samples at the mixer's
/// rate, by name. Pure computation that touches neither SDL nor a device, so
/// a start-up may make it on another thread while the window opens. Throws
/// ContentError for a recipe that doesn't parse, as content loading does.
struct RenderedSounds {
  std::vector<std::pair<std::string, std::vector<float>>> clips;
};
RenderedSounds renderSounds(const std::string& contentDir);

/// Opens the device and hands it the rendered sounds. Null, with `error`
/// set, when there is no sound device.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(const RenderedSounds& sounds,
                                                  std::string* error = nullptr);
/// Both of the above in turn: the recipes are read (and a broken one thrown)
/// before the device is asked for.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(const std::string& contentDir,
                                                  std::string* error = nullptr);

}  // namespace fl
