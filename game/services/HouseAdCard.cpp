/*
 * Carries one card from present() to cardEnded(), with the engine's service slot as the link:
 * present() registers the card there, and the static functions find it again through the slot. A
 * card stays in the slot after it ends, so up_ is what tells a running card from a finished one.
 */
#include "game/services/HouseAdCard.h"

#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace fl::game {

HouseAdCard::HouseAdCard(std::string scene) : scene_(std::move(scene)) {}

HouseAdCard::~HouseAdCard() {
  Engine* e = Engine::current();
  // A card replaced in the slot by a later one must leave that newer registration alone.
  if (!e || e->service<HouseAdCard>() != this) return;
  e->setService<HouseAdCard>(nullptr);
  if (up_) e->releaseTime(this);
}

bool HouseAdCard::present(std::function<void(bool)> finished) {
  Engine* e = Engine::current();
  if (showing() || !e || !e->content() || !e->content()->scene(scene_)) return false;
  if (!e->scenes().loadAdditive(scene_)) return false;
  e->holdTime(this);
  finished_ = std::move(finished);
  up_ = true;
  e->setService<HouseAdCard>(this);
  return true;
}

namespace {
// The card that presented last in the live engine, up or ended.
HouseAdCard* lastCard(const Engine* e) {
  return e ? e->service<HouseAdCard>() : nullptr;
}
}  // namespace

bool HouseAdCard::showing() {
  const HouseAdCard* card = lastCard(Engine::current());
  return card && card->up_;
}

void HouseAdCard::cardEnded(bool watched) {
  Engine* e = Engine::current();
  HouseAdCard* self = lastCard(e);
  // A second report of the same end stops here, so the callback runs at most once.
  if (!self || !self->up_) return;
  self->up_ = false;
  self->endedFrame_ = e->time().frameCount;
  e->releaseTime(self);
  e->scenes().unload(self->scene_);
  // Taken out before the call, with up_ already false, so a callback that presents this card again
  // does not have its new callback cleared.
  auto finished = std::move(self->finished_);
  self->finished_ = nullptr;
  if (finished) finished(watched);
}

bool HouseAdCard::holdsBackKey() {
  const Engine* e = Engine::current();
  const HouseAdCard* card = lastCard(e);
  if (!card) return false;
  if (card->up_) return true;
  return card->endedFrame_ != 0 && card->endedFrame_ == e->time().frameCount;
}

}  // namespace fl::game
