/*
 * Walks the splash through its steps with one counter. Touch() and the logo's timer only raise
 * `open`; update() limits it, acts on the step it finds and, at the last one, has TreeGo() choose
 * the next scene.
 */
#include "game/ui/SplashScreen.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

namespace {

constexpr int kLogo = 1;
constexpr int kWarning = 2;
constexpr int kLeave = 3;

void setActive(const ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->setActive(on);
}

}  // namespace

void SplashScreen::reflect(TypeBuilder<SplashScreen>& t) {
  t.field("tg", &SplashScreen::logo)
      .required()
      .field("tex", &SplashScreen::warning)
      .required()
      .field("scbutton", &SplashScreen::logoButton)
      .required()
      .field("logoSeconds", &SplashScreen::logoSeconds)
      .op("Touch", &SplashScreen::Touch)
      .op("TreeGo", &SplashScreen::TreeGo);
}

void SplashScreen::start() {
  const Settings& s = engine().settings();
  opencheck = readStored(s, stored::kOpenCheck);
  warningText = readStored(s, stored::kWarning);
  open = kLogo;
  seen_ = kLogo;
  count = 0;
}

void SplashScreen::Touch() {
  ++open;
}

void SplashScreen::update() {
  // Two taps in one frame would otherwise skip a step the player never saw.
  open = std::min(open, seen_ + 1);
  if (open > kLeave) open = kLeave;
  // Two taps on the logo make `open` 3 while seen_ is 1, so it is cut to 2 and the warning gets
  // its turn.
  seen_ = open;
  switch (open) {
    case kLogo:
      count += engine().time().deltaTime;
      if (count > logoSeconds) {
        // Raised after seen_ was set, so the new step is acted on next frame, and a tap in between
        // is absorbed by the limit above.
        ++open;
        count = 0;
      }
      break;
    case kWarning:
      // This is the value read in start(), so the 1 that TreeGo() stores does not alter the run in
      // progress.
      if (warningText == 0) {
        setActive(logo, false);
        setActive(logoButton, false);
        setActive(warning, true);
      } else {
        // The leave step is acted on in the next update, and the logo stays up until then.
        open = kLeave;
      }
      break;
    case kLeave:
      TreeGo();
      break;
    default:
      break;
  }
}

void SplashScreen::TreeGo() {
  // Stored once: with no scene to go to, this runs every frame.
  Settings& s = engine().settings();
  if (readStored(s, stored::kWarning) != 1) s.setInt("warning", 1);
  if (opencheck == 1)
    engine().scenes().load(scene_names::kGame);
  else if (opencheck == 0)
    engine().scenes().load(scene_names::kOpening);
}

}  // namespace fl::game
