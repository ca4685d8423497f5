/*
 * Steps the engine at a constant dt of 1/fps for a set number of frames, feeding it scripted input
 * and recording what is pending before each step. A quit or a signal ends it early with status 0,
 * a failed output with 1; both leave through finish().
 */
#include <algorithm>

#include "app/Session.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "platform/HeadlessPlatform.h"

namespace fl::app {

int headlessLoop(Session& s) {
  Engine& engine = *s.engine;
  const float dt = float(1.0 / s.options.fps);
  const double step = std::min(dt, Time::kMaxFrame);
  const std::uint64_t frames = s.options.frameCount();
  int status = 0;
  for (std::uint64_t i = 0; i < frames && !s.platform->quitRequested() && !StopSignals::caught();
       ++i) {
    // Looks ahead to the time this step will reach, so events falling within the step are queued
    // before it runs.
    if (s.script)
      s.script->pushDue(engine.time().unscaledTime + step, engine.input(),
                        engine.ui().canvasSize());
    // Recorded before the step: these are exactly the events it delivers.
    if (s.recorder.isOpen())
      s.recorder.frame(dt, engine.input().pending(), engine.ui().screenWidth(),
                       engine.ui().screenHeight());
    engine.step(dt);
    if (!s.observer->afterFrame(s.err) || engine.trace().failed() || s.recorder.failed()) {
      status = 1;
      break;
    }
  }
  return finish(s, status);
}

}  // namespace fl::app
