#include "game/ui/PauseGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/ui/CountStart.h"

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
      .field("runCount", &PauseGame::runCount)
      .field("resumeSeconds", &PauseGame::resumeSeconds)
      .op("Pause", &PauseGame::Pause)
      .op("Resume", &PauseGame::Resume);
}

void PauseGame::trace(const char* op) {
  engine().trace().emit("pause", [op](nlohmann::json& j) { j["op"] = op; });
}

bool PauseGame::rideMoving() const {
  const auto* run = world().service<RunContext>();
  const int s = run ? run->state : 0;
  return s == RunState::BeginRun || s == RunState::Running || s == RunState::Resume ||
         s == RunState::GiftGoalMet;
}

bool PauseGame::rideInPlay() const {
  if (rideMoving()) return true;
  const SceneObject* o = runCount.get();
  const CountStart* c = o && o->activeInHierarchy() ? o->getComponent<CountStart>() : nullptr;
  return c && (c->go() == CountStart::kGoRun || c->go() == CountStart::kGoResume);
}

void PauseGame::followQuitPanel() {
  const SceneObject* q = quitPanel.get();
  if (!q || !q->activeInHierarchy()) {
    releaseHold();
    return;
  }
  if (phase_ == Phase::Paused || holding_) return;
  if (phase_ == Phase::Resuming || rideInPlay()) {
    Pause();
  } else {
    engine().holdTime(this);
    holding_ = true;
  }
}

void PauseGame::releaseHold() {
  if (!holding_) return;
  holding_ = false;
  engine().releaseTime(this);
}

void PauseGame::update() {
  if (engine().input().focusLost()) {
    // What would go on without the player: the ride, or a count running out
    // (the continue offer's too). A finished game has nothing left to miss.
    const SceneObject* c = runCount.get();
    if (phase_ == Phase::Resuming || rideInPlay() || (c && c->activeInHierarchy())) Pause();
  }
  followQuitPanel();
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
  // Only a moving ride needs a moment to take up again; a count of the
  // run's own picks up where it froze, and a panel needs no count at all.
  left_ = rideMoving() ? float(std::max(resumeSeconds, 0)) : 0;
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
  releaseHold();
  giveTimeBack();
}

}  // namespace fl::game
