#include "game/ui/PauseGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace fl::game {

namespace {
void setActive(const ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->setActive(on);
}
}  // namespace

void PauseGame::reflect(TypeBuilder<PauseGame>& t) {
  t.field("panel", &PauseGame::panel)
      .required()
      .field("button", &PauseGame::button)
      .field("count", &PauseGame::count)
      .field("quitPanel", &PauseGame::quitPanel)
      .field("resumeSeconds", &PauseGame::resumeSeconds)
      .op("Pause", &PauseGame::Pause)
      .op("Resume", &PauseGame::Resume);
}

void PauseGame::trace(const char* op) {
  engine().trace().emit("pause", [op](nlohmann::json& j) { j["op"] = op; });
}

void PauseGame::update() {
  if (engine().input().focusLost()) Pause();
  if (auto* q = quitPanel.get(); q && q->activeInHierarchy() && phase_ != Phase::Paused) Pause();
  if (phase_ != Phase::Resuming) return;
  left_ -= engine().time().unscaledDeltaTime;
  if (left_ > 0) {
    showCount(int(std::ceil(left_)));
    return;
  }
  giveTimeBack();
  setActive(count, false);
  setActive(button, true);
  trace("play");
}

void PauseGame::Pause() {
  if (phase_ == Phase::Paused) return;
  // A pause during the resume count keeps the scale the first pause took.
  // The scale as set, not as held: a card holding time over the game lets go
  // of its own hold, and this pause must not keep its 0.
  if (phase_ == Phase::Playing) kept_ = engine().requestedTimeScale();
  engine().setTimeScale(0);
  phase_ = Phase::Paused;
  setActive(count, false);
  setActive(button, false);
  setActive(panel, true);
  trace("pause");
}

void PauseGame::Resume() {
  if (phase_ != Phase::Paused) return;
  setActive(panel, false);
  phase_ = Phase::Resuming;
  left_ = float(std::max(resumeSeconds, 0));
  shown_ = -1;
  setActive(count, left_ > 0);
  showCount(resumeSeconds);
  trace("resume");
}

void PauseGame::showCount(int n) {
  if (n == shown_) return;
  shown_ = n;
  if (auto* o = count.get())
    if (auto* t = o->getComponent<Text>()) t->setText(std::to_string(n));
}

void PauseGame::giveTimeBack() {
  if (phase_ == Phase::Playing) return;
  engine().setTimeScale(kept_);
  phase_ = Phase::Playing;
}

void PauseGame::onDisable() {
  giveTimeBack();
}

}  // namespace fl::game
