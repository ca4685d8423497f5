#pragma once
// Puts the in-house advert card on screen for HouseAds: the card's scene is
// loaded over the game, and game time is held under it (Engine::holdTime), as
// a phone pauses an app under a full-screen advert; the hold goes when the
// card ends, and a pause the player asked for meanwhile stays. Only one card
// at a time: the card that presents becomes the world's service<HouseAdCard>()
// and stays it, once ended, until another presents or it goes, so that the
// back key can still be told where the last card ended.
#include <cstdint>
#include <functional>
#include <string>

#include "game/SceneNames.h"
#include "platform/HouseAds.h"

namespace fl::game {

class HouseAdCard : public HouseAds::Card {
 public:
  /// `scene` is the card's scene in the content.
  explicit HouseAdCard(std::string scene = scene_names::kAdCard);
  ~HouseAdCard() override;

  /// False when a card is up already, there is no engine or no such scene.
  bool present(std::function<void(bool watched)> finished) override;

  /// Called by the card's behaviour when it ends; does nothing when no card
  /// is up.
  static void cardEnded(bool watched);
  /// A card is up in the live engine.
  static bool showing();
  /// The back key belongs to the card while it is up, and in the frame it
  /// ended in: the key that closed it must not also reach what lies beneath
  /// (the quit panel), whichever of the two saw the frame first.
  static bool holdsBackKey();

 private:
  std::string scene_;
  std::function<void(bool)> finished_;
  bool up_ = false;
  /// The frame this card last ended in; 0 before it ever did.
  std::uint64_t endedFrame_ = 0;
};

}  // namespace fl::game
