#pragma once
// The sound back end of the page: the synthesiser's recipes played through
// Web Audio. Browsers keep a page silent until the player first touches it,
// so the page makes its AudioContext at that touch (web/page); until then
// a play is dropped, as a device that isn't there drops it (the trace still
// has it). Each recipe is made once, at the context's own rate, at its first
// play or earlier, one per frame, by warm().
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"

namespace fl {

class WebAudio final : public AudioBackend {
 public:
  /// Reads contentDir's recipes (one that doesn't parse throws ContentError).
  explicit WebAudio(const std::string& contentDir);
  void playOneShot(const void* source, const std::string& clip, float volume) override;
  void stopSource(const void* source) override;
  /// Makes one sound not made yet, once the page can play; false when
  /// nothing was left to make (or nothing can play yet).
  bool warm();

 private:
  bool ensure(const std::string& clip, int rate);

  std::map<std::string, SoundRecipe> recipes_;
  std::map<std::string, bool> made_;  // by name: handed to the page (false: it failed)
};

}  // namespace fl
