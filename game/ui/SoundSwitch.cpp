/*
 * Flips a stored choice and carries it to the sound output and the labels. Waking and switching
 * both end in apply(), which reads the choice back from the settings, so the output and the labels
 * follow the same value.
 */
#include "game/ui/SoundSwitch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

void SoundSwitch::reflect(TypeBuilder<SoundSwitch>& t) {
  t.field("labels", &SoundSwitch::labels)
      .field("onText", &SoundSwitch::onText)
      .field("offText", &SoundSwitch::offText)
      .op("Switch", &SoundSwitch::Switch);
}

bool SoundSwitch::on() const {
  return readStored(engine().settings(), stored::kSound) != 0;
}

void SoundSwitch::awake() {
  apply();
}

void SoundSwitch::Switch() {
  // This key has to match the name on() reads through stored::kSound, or the flip would not be
  // seen.
  engine().settings().setInt("sound", on() ? 0 : 1);
  apply();
}

void SoundSwitch::apply() {
  const bool sound = on();
  engine().audio().setMuted(!sound);
  for (const ObjectRef& r : labels)
    if (auto* o = r.get())
      if (auto* t = o->getComponent<Text>()) t->setText(sound ? onText : offText);
}

}  // namespace fl::game
