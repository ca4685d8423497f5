#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/Session.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "platform/HeadlessPlatform.h"

namespace fl::app {

namespace {

void record(Session& s, float dt) {
  Engine& engine = *s.engine;
  if (s.recorder.isOpen())
    s.recorder.frame(dt, engine.input().pending(), engine.ui().screenWidth(),
                     engine.ui().screenHeight());
}

// Away from the player nothing runs: no step, no frame drawn, nothing
// recorded; pollEvents() sleeps until the window is back. The one exception
// is the frame that tells the game it lost the player: it runs at once, with
// no time passing, so the game can pause on it (and show that it did), and
// it is recorded like any other input.
void whileAway(Session& s) {
  Engine& engine = *s.engine;
  // What was shown is lost when an away window is uncovered or resized;
  // drawing it again changes nothing the game reads.
  if (s.display->takeRedraw()) s.display->draw(engine);
  if (engine.input().pending().empty()) return;
  record(s, 0);
  engine.step(0);
  s.observer->afterFrame(s.err);
}

// The clock every process shares, so a launcher can subtract its own.
void sayFirstFrameShown(std::ostream& out) {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  char line[64];
  std::snprintf(line, sizeof line, "first frame shown at %.6f\n", now);
  out << line << std::flush;
}

}  // namespace

int windowLoop(Session& s) {
  Engine& engine = *s.engine;
  Display& display = *s.display;
  while (!s.platform->quitRequested() && !StopSignals::caught() && display.pollEvents(engine)) {
    if (display.paused()) {
      whileAway(s);
      continue;
    }
    const float dt = display.frameSeconds();
    record(s, dt);
    engine.step(dt);
    s.observer->afterFrame(s.err);
    if (s.options.exitAfterFirstFrame) {
      sayFirstFrameShown(s.out);
      break;
    }
    s.sound->frameShown();
  }
  return finish(s, 0);
}

}  // namespace fl::app
