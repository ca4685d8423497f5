#pragma once
// What every kind of run shares, built by prepare() before a driver's loop
// (Drivers.h) and finished by finish() after it.
//
// Set-up, in this order: every component type is registered; the content
// folder is found, loaded and checked, and the outputs checked (any mistake:
// exit 2, nothing changed, not even the settings file); a driver that needs
// only content stops here. Then the input script or recording is read (exit
// 2 when bad); the engine gets its content, seed, screen size and trace; the
// display starts when one is needed (exit 1 when it can't), and a window's
// sound; the data folder and its settings are opened, the recording begun,
// the platform and its services installed; the first scene is loaded now.
//
// Exit codes: 0 done, 1 the program couldn't do its job (no display, a file
// it couldn't write), 2 bad input from the user or the content, 3 the autoplay
// didn't clear every stage it was given.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Drivers.h"
#include "app/FrameObserver.h"
#include "app/FrontEnd.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/ScratchDir.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"

namespace fl {
class HeadlessPlatform;
}

namespace fl::app {

struct Session {
  Session(const Options& o, const Driver& d, std::ostream& out, std::ostream& err)
      : options(o), driver(d), out(out), err(err) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Options& options;
  const Driver& driver;
  std::ostream& out;
  std::ostream& err;
  bool headless() const { return !driver.window; }

  std::string contentDir;
  ContentDB db;
  // Members below are made in this order and undone in the reverse one: the
  // platform lets go of the engine first, the scratch folder goes before the
  // sound and the display, and the sound device closes while SDL is up.
  std::optional<StopSignals> stopSignals;
  std::optional<Recording> replay;
  std::optional<InputScriptPlayer> script;
  std::string scene;
  std::string ads;
  std::uint64_t seed = 1;
  int width = 0, height = 0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Display> display;
  struct SoundStop {
    Engine& engine;
    ~SoundStop() { engine.audio().setBackend(nullptr); }
  };
  std::optional<SoundStop> soundStop;
  std::unique_ptr<Sound> sound;
  ScratchDir scratch;
  std::string dataDir;
  RecordWriter recorder;
  /// The off-screen renderer a headless run starts at its first screen read.
  std::unique_ptr<Display> lazyDrawer;
  HeadlessPlatform* platform = nullptr;
  struct PlatformReset {
    ~PlatformReset();
  };
  std::optional<PlatformReset> platformReset;
  std::optional<FrameObserver> observer;
};

/// Builds what the session's driver needs. nullopt: ready to run; else the
/// exit status (the reason said on the session's `err`).
std::optional<int> prepare(Session& s);

/// After an engine driver's loop: says why a signal stopped it, finishes the
/// recording and the trace, and returns the status, made 1 when either
/// couldn't be written whole.
int finish(Session& s, int status);

}  // namespace fl::app
