/*
 * Polls the five stored flags each frame, turns a change to 1 into a queued number from 1 to 5,
 * and shows the queue one note at a time. awake() takes the starting state; update() finds the
 * changes, runs the countdown and hands the front of the queue to show(), which fills the label
 * and starts the clock. Numbers start at 1 so that 0 in showing_ can mean no note.
 */
#include "game/services/AchievementToast.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

namespace {
constexpr const StoredKey* kFlags[5] = {&stored::kAch01, &stored::kAch02, &stored::kAch03,
                                        &stored::kAch04, &stored::kAch05};
}  // namespace

void AchievementToast::reflect(TypeBuilder<AchievementToast>& t) {
  t.field("panel", &AchievementToast::panel)
      .required()
      .field("label", &AchievementToast::label)
      .field("ids", &AchievementToast::ids)
      .field("texts", &AchievementToast::texts)
      .field("chime", &AchievementToast::chime)
      .field("seconds", &AchievementToast::seconds);
}

void AchievementToast::awake() {
  for (int i = 0; i < 5; ++i) unlocked_[i] = readStored(engine().settings(), *kFlags[i]) == 1;
  if (auto* o = panel.get()) o->setActive(false);
}

void AchievementToast::update() {
  for (int i = 0; i < 5; ++i) {
    const bool on = readStored(engine().settings(), *kFlags[i]) == 1;
    // Compared with the state of the frame before, so a flag that stays at 1 is queued once.
    if (on && !unlocked_[i]) waiting_.push_back(i + 1);
    unlocked_[i] = on;
  }
  if (showing_) {
    left_ -= engine().time().unscaledDeltaTime;
    if (left_ > 0) return;
    // No return here, so a waiting note goes up in the same update that hides the last.
    showing_ = 0;
    if (auto* o = panel.get()) o->setActive(false);
  }
  if (waiting_.empty()) return;
  show(waiting_.front());
  waiting_.pop_front();
}

void AchievementToast::show(int k) {
  const std::size_t i = std::size_t(k - 1);
  showing_ = k;
  left_ = seconds;
  if (auto* o = label.get())
    if (auto* t = o->getComponent<Text>()) t->setText(i < texts.size() ? texts[i] : std::string());
  if (auto* o = panel.get()) o->setActive(true);
  const std::string id = i < ids.size() ? ids[i] : std::string();
  engine().trace().emit("toast", [&](nlohmann::json& j) { j["achievement"] = id; });
  if (auto* source = object().getComponent<AudioSource>()) source->playOneShot(chime);
}

}  // namespace fl::game
