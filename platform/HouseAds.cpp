/*
 * Runs adverts without a network: loadAd() puts a countdown into a state shared by the network and
 * its adverts, advance() wears it down by frame time and raises Loaded, and show() plays the card.
 * Events travel through each advert's sink, so handlers hear of them on a delivery and not inside
 * the call.
 */
#include "platform/HouseAds.h"

#include <algorithm>

namespace fl {

struct HouseAds::State {
  std::unique_ptr<Card> card;
  float loadSeconds = kLoadSeconds;
  struct Load {
    AdEventSink sink;
    float left;
  };
  std::vector<Load> loads;
};

namespace {

class HouseAd : public RewardedAd {
 public:
  HouseAd(std::weak_ptr<detail::AdEventQueue> q, std::string unitId,
          std::weak_ptr<HouseAds::State> state)
      : RewardedAd(std::move(q), std::move(unitId)), state_(std::move(state)) {}

  void loadAd(const AdRequest&) override {
    auto s = state_.lock();
    if (!s) return;
    s->loads.push_back({sink(), s->loadSeconds});
  }

  void show() override {
    auto s = state_.lock();
    if (!s) return;
    if (!isLoaded()) {
      sink().raise(AdEvent::FailedToShow, {"not loaded", {}, 0});
      return;
    }
    // The card reports back after this advert may have been dropped; the
    // sink then goes nowhere.
    const AdEventSink to = sink();
    // Opening and the use of the advert wait for the card to accept. A refused card therefore
    // leaves the advert loaded, and show() can be tried again.
    const bool shown = s->card && s->card->present([to](bool watched) {
      if (watched) to.raise(AdEvent::EarnedReward, {{}, "continue", 1});
      to.raise(AdEvent::Closed);
    });
    if (!shown) {
      sink().raise(AdEvent::FailedToShow, {"the card can't be shown now", {}, 0});
      return;
    }
    consume();
    sink().raise(AdEvent::Opening);
  }

 private:
  // Weak, so an advert that outlives its network finds the state gone and does nothing.
  std::weak_ptr<HouseAds::State> state_;
};

}  // namespace

HouseAds::HouseAds(std::unique_ptr<Card> card, float loadSeconds)
    : state_(std::make_shared<State>()) {
  state_->card = std::move(card);
  state_->loadSeconds = loadSeconds;
}

HouseAds::~HouseAds() = default;

std::unique_ptr<RewardedAd> HouseAds::createRewardedAd(const std::string& unitId) {
  return std::make_unique<HouseAd>(queue(), unitId, state_);
}

std::size_t HouseAds::pendingLoads() const {
  return state_->loads.size();
}

void HouseAds::advance(float realSeconds) {
  auto& loads = state_->loads;
  for (auto& l : loads) {
    // With 0.5 seconds to wait and frames of 0.25, the load arrives on the second call.
    l.left -= realSeconds;
    if (l.left <= 0 && l.sink.alive()) l.sink.raise(AdEvent::Loaded);
  }
  // Arrived, or asked for by an advert that was dropped meanwhile.
  loads.erase(std::remove_if(loads.begin(), loads.end(),
                             [](const State::Load& l) { return l.left <= 0 || !l.sink.alive(); }),
              loads.end());
}

}  // namespace fl
