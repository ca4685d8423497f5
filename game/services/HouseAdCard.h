#pragma once
// Puts the in-house advert card on screen for HouseAds: the card's scene is
// loaded over the game, and game time is held under it (Engine::holdTime), as
// a phone pauses an app under a full-screen advert; the hold goes when the
// card ends, and a pause the player asked for meanwhile stays. Only one card
// at a time.
#include <functional>
#include <string>

#include "platform/HouseAds.h"

namespace fl::game {

class HouseAdCard : public HouseAds::Card {
 public:
  /// `scene` is the card's scene in the content.
  explicit HouseAdCard(std::string scene = "adcard");
  ~HouseAdCard() override;

  /// False when a card is up already, there is no engine or no such scene.
  bool present(std::function<void(bool watched)> finished) override;

  /// Called by the card's behaviour when it ends; does nothing when no card
  /// is up.
  static void cardEnded(bool watched);
  static bool showing() { return current_ != nullptr; }

 private:
  std::string scene_;
  std::function<void(bool)> finished_;
  static inline HouseAdCard* current_ = nullptr;
};

}  // namespace fl::game
