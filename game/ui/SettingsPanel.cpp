/*
 * Lets the player change the effects' level, reduced motion and fullscreen, and keeps a label in
 * step with each. The first two are read afresh from the stored settings whenever they are needed,
 * and fullscreen is asked of the platform, so each change goes to its owner first and showLabels()
 * then reads it back. Open and Close take and give back a hold on game time, with holding_
 * recording whether it is held.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/StoredKeys.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {
void setText(const ObjectRef& r, const std::string& s) {
  if (auto* o = r.get())
    if (auto* t = o->getComponent<Text>()) t->setText(s);
}
}  // namespace

void SettingsPanel::reflect(TypeBuilder<SettingsPanel>& t) {
  t.field("panel", &SettingsPanel::panel)
      .required()
      .field("volumeLabel", &SettingsPanel::volumeLabel)
      .field("motionLabel", &SettingsPanel::motionLabel)
      .field("fullscreenLabel", &SettingsPanel::fullscreenLabel)
      .field("fullscreenButton", &SettingsPanel::fullscreenButton)
      .field("volumeStep", &SettingsPanel::volumeStep)
      .field("volumeText", &SettingsPanel::volumeText)
      .field("motionOnText", &SettingsPanel::motionOnText)
      .field("motionOffText", &SettingsPanel::motionOffText)
      .field("fullscreenOnText", &SettingsPanel::fullscreenOnText)
      .field("fullscreenOffText", &SettingsPanel::fullscreenOffText)
      .op("Open", &SettingsPanel::Open)
      .op("Close", &SettingsPanel::Close)
      .op("VolumeUp", &SettingsPanel::VolumeUp)
      .op("VolumeDown", &SettingsPanel::VolumeDown)
      .op("SwitchMotion", &SettingsPanel::SwitchMotion)
      .op("SwitchFullscreen", &SettingsPanel::SwitchFullscreen);
}

int SettingsPanel::volume() const {
  return readStored(engine().settings(), stored::kEffectsVolume);
}

bool SettingsPanel::reducedMotion() const {
  // Only a stored 1 means reduced; any other value reads as off, and the next switch then writes
  // 1.
  return readStored(engine().settings(), stored::kReducedMotion) == 1;
}

void SettingsPanel::awake() {
  // The store keeps whole percents and the sound output takes a fraction: 80 becomes 0.8.
  engine().audio().setLevel(volume() / 100.0f);
  const Platform& p = Platform::current();
  if (auto* b = fullscreenButton.get()) b->setActive(!p.isAndroid() && !p.isIos());
  showLabels();
}

void SettingsPanel::update() {
  // Comparing with the state last drawn rewrites the labels only on a change, and only while the
  // panel holds time.
  if (holding_ && Platform::current().fullscreen() != shownFullscreen_) showLabels();
}

void SettingsPanel::onDisable() {
  release();
}

void SettingsPanel::Open() {
  showLabels();
  if (auto* o = panel.get()) o->setActive(true);
  // Opening an open panel must not take a second hold, since release() gives back just one.
  if (!holding_) engine().holdTime(this);
  holding_ = true;
}

void SettingsPanel::Close() {
  if (auto* o = panel.get()) o->setActive(false);
  release();
}

void SettingsPanel::release() {
  if (holding_) engine().releaseTime(this);
  holding_ = false;
}

void SettingsPanel::VolumeUp() {
  setVolume(volume() + volumeStep);
}

void SettingsPanel::VolumeDown() {
  setVolume(volume() - volumeStep);
}

void SettingsPanel::setVolume(int percent) {
  const StoredKey& k = stored::kEffectsVolume;
  percent = std::clamp(percent, k.lo, k.hi);
  // A press at the end of the range changes nothing, so nothing is stored. If k.hi is 100, a step
  // of 10 from 95 asks for 105 and stores 100; the next press asks for 110, is clamped to 100 and
  // skips the write.
  if (percent != volume()) engine().settings().setInt(k.name, percent);
  engine().audio().setLevel(percent / 100.0f);
  showLabels();
}

void SettingsPanel::SwitchMotion() {
  engine().settings().setInt(stored::kReducedMotion.name, reducedMotion() ? 0 : 1);
  showLabels();
}

void SettingsPanel::SwitchFullscreen() {
  Platform& p = Platform::current();
  p.setFullscreen(!p.fullscreen());
  showLabels();
}

void SettingsPanel::showLabels() {
  setText(volumeLabel, volumeText + std::to_string(volume()) + "%");
  setText(motionLabel, reducedMotion() ? motionOnText : motionOffText);
  // Remembered together with the label's text, so update() can tell when the label has gone out of
  // date.
  shownFullscreen_ = Platform::current().fullscreen();
  setText(fullscreenLabel, shownFullscreen_ ? fullscreenOnText : fullscreenOffText);
}

}  // namespace fl::game
