#pragma once
// Puts the in-house advert card on screen for HouseAds: the card's scene is
// loaded over the game, and the game is paused under it (time scale 0), as
// a phone pauses an app under a full-screen advert; its time scale comes
// back when the card ends. Only one card at a time.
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
  float timeScale_ = 1;
  static inline HouseAdCard* current_ = nullptr;
};

}  // namespace fl::game
