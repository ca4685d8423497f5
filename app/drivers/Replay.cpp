#include "app/Session.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "platform/HeadlessPlatform.h"

namespace fl::app {

int replayLoop(Session& s) {
  Engine& engine = *s.engine;
  // The recording notes the size only when it changed; held here and set
  // every frame, so that nothing else (a renderer) can put it back.
  int w = s.width, h = s.height;
  int status = 0;
  for (const RecordedFrame& f : s.replay->frames) {
    if (s.platform->quitRequested() || StopSignals::caught()) break;
    if (f.width > 0) w = f.width, h = f.height;
    engine.ui().setScreenSize(w, h);
    for (const InputEvent& e : f.inputs) engine.input().push(e);
    engine.step(f.dt);
    if (!s.observer->afterFrame(s.err) || engine.trace().failed()) {
      status = 1;
      break;
    }
  }
  return finish(s, status);
}

}  // namespace fl::app
