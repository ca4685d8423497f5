// The rewarded continue: one advert kept loading or loaded, the offer at a
// down, the showing, and the resume the reward pays for.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "game/run/GameManager.h"
#include "game/ui/CountStart.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {

// A network that is down fails every load at once; asking again every frame
// would spin, so the asks are spaced, doubling up to half a minute.
constexpr float kFirstRetry = 1;
constexpr float kLongestRetry = 30;

}  // namespace

void GameManager::traceAd(const char* op, const AdEventArgs* args, const char* during) {
  engine().trace().emit("ad", [&](nlohmann::json& j) {
    j["op"] = op;
    if (during) j["during"] = during;
    if (args && !args->message.empty()) j["message"] = args->message;
    if (op == std::string_view("reward")) j["granted"] = offerOpen_;
  });
}

void GameManager::RequestReward() {
  retryIn_ = 0;
  if (retryDelay_ <= 0) retryDelay_ = kFirstRetry;
  // Dropping the last advert drops its events still on their way.
  rewardedAd = Platform::current().ads().createRewardedAd(rewardedAdUnit);
  auto bind = [this](void (GameManager::*handler)(RewardedAd&, const AdEventArgs&)) {
    return [this, handler](RewardedAd& sender, const AdEventArgs& args) {
      (this->*handler)(sender, args);
    };
  };
  rewardedAd->subscribe(AdEvent::Loaded, bind(&GameManager::HandleRewardedAdLoaded));
  rewardedAd->subscribe(AdEvent::FailedToLoad, bind(&GameManager::HandleRewardedAdFailedToLoad));
  rewardedAd->subscribe(AdEvent::Opening, bind(&GameManager::HandleRewardedAdOpening));
  rewardedAd->subscribe(AdEvent::FailedToShow, bind(&GameManager::HandleRewardedAdFailedToShow));
  rewardedAd->subscribe(AdEvent::EarnedReward, bind(&GameManager::HandleUserEarnedReward));
  rewardedAd->subscribe(AdEvent::Closed, bind(&GameManager::HandleRewardedAdClosed));
  AdRequest request;
  request.addExtra("npa", "1");
  traceAd("request");
  rewardedAd->loadAd(request);
}

void GameManager::countRetry() {
  // Real seconds, not game time: the network doesn't pause with the game.
  if (retryIn_ <= 0) return;
  retryIn_ -= engine().time().unscaledDeltaTime;
  if (retryIn_ <= 0) RequestReward();
}

void GameManager::CheckContiUAds() {
  if (con != 1) {
    state = RunState::GameOver;
  } else if (rewardedAd && rewardedAd->isLoaded()) {
    if (auto* o = panelConti.get()) o->setActive(true);
    offerOpen_ = true;
    state = RunState::ContinueOffered;
  } else {
    state = RunState::GameOver;
    RequestReward();
  }
}

void GameManager::ShowUAd() {
  // The run state is left alone: this tap can come in the frame between a
  // write (stopping the run, starting the red count, ending it) and
  // the update that acts on it, and overwriting that write with the idle
  // value would lose it for good.
  if (!rewardedAd) return;
  traceAd("show");
  rewarded_ = false;
  rewardedAd->show();
}

void GameManager::reofferContinue() {
  // The continue button put the panel away; an advert that ended without its
  // reward (closed early, or it could not play) would otherwise leave the
  // player over a frozen ride with a red count they can neither beat nor
  // cut short. The panel's opening ends in ContinueLapsed again, which lets
  // the red count run on where the advert froze it.
  if (!offerOpen_ || rewarded_) return;
  if (auto* o = panelConti.get()) o->setActive(true);
}

void GameManager::HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&) {
  retryDelay_ = kFirstRetry;
  traceAd("loaded");
}

void GameManager::HandleRewardedAdFailedToLoad(RewardedAd&, const AdEventArgs& args) {
  traceAd("failed", &args, "load");
  retryIn_ = retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void GameManager::HandleRewardedAdOpening(RewardedAd&, const AdEventArgs&) {}

void GameManager::HandleRewardedAdFailedToShow(RewardedAd&, const AdEventArgs& args) {
  traceAd("failed", &args, "show");
  reofferContinue();
  RequestReward();
}

void GameManager::HandleUserEarnedReward(RewardedAd&, const AdEventArgs&) {
  traceAd("reward");
  // A reward that arrives after the red count already ended the attempt
  // (the advert was tapped in its last frame) must not bring the run back
  // under the game-over panel.
  if (!offerOpen_) return;
  rewarded_ = true;
  showCountdown(CountStart::kGoResume);
  con += 1;
}

void GameManager::HandleRewardedAdClosed(RewardedAd&, const AdEventArgs&) {
  traceAd("closed");
  reofferContinue();
  RequestReward();
}

}  // namespace fl::game
