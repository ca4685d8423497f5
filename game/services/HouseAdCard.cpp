/*
 * Runs one card from present to cardEnded through the static current_, which is set only after the
 * scene has loaded, so a failed load leaves neither a time hold nor a stored callback behind.
 */
#include "game/services/HouseAdCard.h"

#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace fl::game {

HouseAdCard::HouseAdCard(std::string scene) : scene_(std::move(scene)) {}

HouseAdCard::~HouseAdCard() {
  if (current_ != this) return;
  current_ = nullptr;
  if (Engine* e = Engine::current()) e->releaseTime(this);
}

bool HouseAdCard::present(std::function<void(bool)> finished) {
  Engine* e = Engine::current();
  if (current_ || !e || !e->content() || !e->content()->scene(scene_)) return false;
  if (!e->scenes().loadAdditive(scene_)) return false;
  e->holdTime(this);
  finished_ = std::move(finished);
  current_ = this;
  return true;
}

void HouseAdCard::cardEnded(bool watched) {
  HouseAdCard* self = current_;
  if (!self) return;
  // Cleared before the callback runs, so the callback can already present another card.
  current_ = nullptr;
  if (Engine* e = Engine::current()) {
    endedFrame_ = e->time().frameCount;
    e->releaseTime(self);
    e->scenes().unload(self->scene_);
  }
  auto finished = std::move(self->finished_);
  self->finished_ = nullptr;
  if (finished) finished(watched);
}

bool HouseAdCard::holdsBackKey() {
  if (current_) return true;
  const Engine* e = Engine::current();
  // Frame 0 stands for no card ended yet, so it never matches.
  return e && endedFrame_ != 0 && endedFrame_ == e->time().frameCount;
}

}  // namespace fl::game
