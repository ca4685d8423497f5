/*
 * The stored setting is the one copy of the choice: Switch() writes it, and apply() reads it back
 * through on() to set both the mute and the labels, so the two can't disagree.
 */
#include "game/ui/soundSet.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/run/StoredKeys.h"

namespace fl::game {

void soundSet::reflect(TypeBuilder<soundSet>& t) {
  t.field("labels", &soundSet::labels)
      .field("onText", &soundSet::onText)
      .field("offText", &soundSet::offText)
      .op("Switch", &soundSet::Switch);
}

bool soundSet::on() const {
  // Any value but 0 counts as on, and Switch() turns it into 0.
  return readStored(engine().settings(), stored::kSound) != 0;
}

void soundSet::awake() {
  apply();
}

void soundSet::Switch() {
  engine().settings().setInt("sound", on() ? 0 : 1);
  apply();
}

void soundSet::apply() {
  const bool sound = on();
  engine().audio().setMuted(!sound);
  for (const ObjectRef& r : labels)
    if (auto* o = r.get())
      if (auto* t = o->getComponent<Text>()) t->setText(sound ? onText : offText);
}

}  // namespace fl::game
