#pragma once
// The adverts of a desktop, where there is no ad network and the game must
// not pretend to one: an in-house card of the game's own. A load "arrives"
// after a short delay of frame time; showing plays the card, which grants
// the reward when it plays to its end and none when the player closes it
// early. Its events go through the same queue as an SDK's, so the game sees
// them at the start of the next frame.
//
// The card itself (drawing, the close control, pausing the game under it)
// is handed in as a Card: this layer knows nothing of scenes or the engine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RewardedAds.h"

namespace fl {

class HouseAds : public AdNetwork {
 public:
  /// Puts the card on screen.
  class Card {
   public:
    virtual ~Card() = default;
    /// Shows the card and later calls `finished` once, on the main thread:
    /// true when it played to its end, false when it was closed early.
    /// False (and `finished` never called) when it can't be shown now.
    virtual bool present(std::function<void(bool watched)> finished) = 0;
  };

  /// Seconds of frame time a load takes.
  static constexpr float kLoadSeconds = 0.5f;

  explicit HouseAds(std::unique_ptr<Card> card, float loadSeconds = kLoadSeconds);
  ~HouseAds() override;

  std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;

  /// Loads still on their way.
  std::size_t pendingLoads() const;

  struct State;

 protected:
  void advance(float realSeconds) override;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace fl
