#pragma once
// Sound output behind a small table of functions. The null back end (the
// default, and what CI and headless runs use) plays nothing; plays still
// reach the trace as "sound" events. Muted, nothing reaches the back end
// either, and each play's trace line says "muted": true. The player's effects
// level scales every source's own level, and a play below full level says so
// in its trace line ("level"). Sources of the sound bed (music and ambience)
// have a level of their own instead, and their plays are not effects: the
// bed listens for effects (effectPlays()) to duck under them.
#include <algorithm>
#include <memory>
#include <string>

namespace fl {

class World;

/// What a sound device must do. Clips are referred to by name (a recipe of
/// content/sounds/); `source` identifies the AudioSource so that stop()
/// silences only what that source plays.
struct AudioBackend {
  virtual ~AudioBackend() = default;
  virtual void playOneShot(const void* source, const std::string& clip, float volume) = 0;
  virtual void stopSource(const void* source) = 0;
  /// Sets the volume of everything `source` is playing now (a bed ducking
  /// under an effect). A device that can't change a playing sound ignores it.
  virtual void setSourceVolume(const void* source, float volume) { (void)source, (void)volume; }
};

class AudioSystem {
 public:
  explicit AudioSystem(World& w) : world_(w) {}
  /// Null restores the silent back end.
  void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
  AudioBackend* backend() const { return backend_.get(); }
  World& world() const { return world_; }
  /// The player's sound switch; it outlives scene loads.
  void setMuted(bool on) { muted_ = on; }
  bool muted() const { return muted_; }
  /// The player's effects level, 0..1 (clamped), over every source's own
  /// volume; like the switch it outlives scene loads.
  void setLevel(float level) { level_ = std::clamp(level, 0.0f, 1.0f); }
  float level() const { return level_; }
  /// The sound bed's level, 0..1 (clamped), in place of the effects' level
  /// for bed sources; it outlives scene loads too.
  void setMusicLevel(float level) { musicLevel_ = std::clamp(level, 0.0f, 1.0f); }
  float musicLevel() const { return musicLevel_; }
  /// Effects played so far (muted ones included): a change means one sounded.
  unsigned effectPlays() const { return effectPlays_; }
  void noteEffectPlay() { ++effectPlays_; }

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  bool muted_ = false;
  float level_ = 1;
  float musicLevel_ = 1;
  unsigned effectPlays_ = 0;
};

}  // namespace fl
