#pragma once
// The kinds of run, one row each: which options choose it, how much set-up
// it needs and the loop that runs it. runCommandLine() takes the first row
// whose choose() says yes, prepare() (Session.h) builds what the row needs,
// then the row's loop runs. Each loop lives in a file of its own under
// drivers/. A new kind of run is one more row here and one more loop file.
#include <span>

#include "app/Options.h"

namespace fl::app {

struct Session;

struct Driver {
  const char* name;
  /// Whether the options ask for this kind of run.
  bool (*choose)(const Options& o);
  /// What prepare() builds before the loop: only the checked content (the
  /// loop needs no engine), or an engine with its scene loaded.
  enum class Needs { Content, Engine } needs;
  /// A window: the player's saves and services, sound, a random seed unless
  /// told, every frame drawn. Otherwise headless: a scratch data folder
  /// unless told, scripted services and adverts, seed 1 unless told.
  bool window;
  /// The run ends at a time known before it starts (a script's or a
  /// recording's end): whatever is timed after it is a usage mistake.
  bool knownEnd;
  /// The scene it starts in when neither the options nor a recording say;
  /// null: the content's first.
  const char* firstScene;
  /// Called once the settings are open, before the scene loads; may be null.
  void (*beforeScene)(Session& s);
  /// The run itself; returns the exit status.
  int (*loop)(Session& s);
};

/// Every row, in the order they are asked.
std::span<const Driver> drivers();

/// The first row the options choose; every parse of the options chooses one.
const Driver& driverFor(const Options& o);

// The loops, each in drivers/.
int windowLoop(Session& s);
int headlessLoop(Session& s);
int replayLoop(Session& s);
int autoplayLoop(Session& s);
void autoplayBeforeScene(Session& s);
int checkContentLoop(Session& s);
int courseMapLoop(Session& s);

}  // namespace fl::app
