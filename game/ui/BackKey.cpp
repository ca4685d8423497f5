/*
 * Turns a back key press into a click on the first showing button of a list or, failing that,
 * opens the quit panel.
 */
#include "game/ui/BackKey.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/services/HouseAdCard.h"
#include "game/ui/SoundEffects.h"
#include "platform/Platform.h"

namespace fl::game {

void BackKey::reflect(TypeBuilder<BackKey>& t) {
  t.field("AppOver", &BackKey::quitPanel)
      .required()
      .field("closes", &BackKey::closes)
      .op("AppExit", &BackKey::AppExit);
}

void BackKey::update() {
  if (!engine().input().backDown() || !Platform::current().hasBackKey()) return;
  if (HouseAdCard::holdsBackKey()) return;
  for (const ObjectRef& r : closes) {
    SceneObject* o = r.get();
    // Hidden parents count too, so a button on a closed screen is passed over.
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* b = o->getComponent<Button>()) {
      b->click();
      // Stopping here keeps one press from closing a second screen or opening the quit panel as
      // well.
      return;
    }
  }
  if (auto* o = quitPanel.get()) {
    // The key is a press like any other, and is heard as one.
    if (auto* se = world().service<SoundEffects>()) se->PlayButtonDownSE();
    o->setActive(true);
  }
}

void BackKey::AppExit() {
  Platform::current().quit();
}

}  // namespace fl::game
