/*
 * Keeps the stored music percentage, the audio system's level and a label in step. Waking and both
 * buttons go through setLevel(), and the current value is read from the settings each time, with
 * no copy held here.
 */
#include "game/ui/MusicSetting.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

void MusicSetting::reflect(TypeBuilder<MusicSetting>& t) {
  t.field("label", &MusicSetting::label)
      .field("step", &MusicSetting::step)
      .field("text", &MusicSetting::text)
      .op("MusicUp", &MusicSetting::MusicUp)
      .op("MusicDown", &MusicSetting::MusicDown);
}

int MusicSetting::level() const {
  return readStored(engine().settings(), stored::kMusicVolume);
}

void MusicSetting::awake() {
  setLevel(level());
}

void MusicSetting::MusicUp() {
  setLevel(level() + step);
}

void MusicSetting::MusicDown() {
  setLevel(level() - step);
}

void MusicSetting::setLevel(int percent) {
  const StoredKey& k = stored::kMusicVolume;
  // Clamping comes first, so a press at either limit stores nothing new.
  percent = std::clamp(percent, k.lo, k.hi);
  if (percent != level()) engine().settings().setInt(k.name, percent);
  // Runs even when the stored value is unchanged, which is how awake() applies it; 70 percent goes
  // out as 0.7.
  engine().audio().setMusicLevel(percent / 100.0f);
  if (auto* o = label.get())
    if (auto* t = o->getComponent<Text>()) t->setText(text + std::to_string(percent) + "%");
}

}  // namespace fl::game
