#include "game/run/ContinueOffer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {

// A network that is down fails every load at once; asking again every frame
// would spin, so the asks are spaced, doubling up to half a minute.
constexpr float kFirstRetry = 1;
constexpr float kLongestRetry = 30;

}  // namespace

void ContinueOffer::trace(const char* op, const AdEventArgs* args, const char* during) {
  engine_.trace().emit("ad", [&](nlohmann::json& j) {
    j["op"] = op;
    if (during) j["during"] = during;
    if (args && !args->message.empty()) j["message"] = args->message;
    if (op == std::string_view("reward")) j["granted"] = open_;
  });
}

void ContinueOffer::request() {
  retryIn_ = 0;
  if (retryDelay_ <= 0) retryDelay_ = kFirstRetry;
  // Dropping the last advert drops its events still on their way.
  ad_ = Platform::current().ads().createRewardedAd(adUnit_);
  ad_->subscribe(AdEvent::Loaded, [this](RewardedAd&, const AdEventArgs&) { loaded(); });
  ad_->subscribe(AdEvent::FailedToLoad,
                 [this](RewardedAd&, const AdEventArgs& args) { failedToLoad(args); });
  ad_->subscribe(AdEvent::Opening, [](RewardedAd&, const AdEventArgs&) {});
  ad_->subscribe(AdEvent::FailedToShow,
                 [this](RewardedAd&, const AdEventArgs& args) { failedToShow(args); });
  ad_->subscribe(AdEvent::EarnedReward, [this](RewardedAd&, const AdEventArgs&) { rewarded(); });
  ad_->subscribe(AdEvent::Closed, [this](RewardedAd&, const AdEventArgs&) { closed(); });
  AdRequest request;
  request.addExtra("npa", "1");
  trace("request");
  ad_->loadAd(request);
}

void ContinueOffer::tick() {
  // Real seconds, not game time: the network doesn't pause with the game.
  if (retryIn_ <= 0) return;
  retryIn_ -= engine_.time().unscaledDeltaTime;
  if (retryIn_ <= 0) request();
}

void ContinueOffer::atDown() {
  if (run_.continues != 1) {
    run_.state = RunState::GameOver;
  } else if (ad_ && ad_->isLoaded()) {
    if (auto* o = panel_.get()) o->setActive(true);
    open_ = true;
    run_.state = RunState::ContinueOffered;
  } else {
    run_.state = RunState::GameOver;
    request();
  }
}

void ContinueOffer::show() {
  // The run state is left alone: this tap can come in the frame between a
  // write (stopping the run, starting the red count, ending it) and
  // the update that acts on it, and overwriting that write with the idle
  // value would lose it for good.
  if (!ad_) return;
  trace("show");
  rewarded_ = false;
  ad_->show();
}

void ContinueOffer::reoffer() {
  // The continue button put the panel away; an advert that ended without its
  // reward (closed early, or it could not play) would otherwise leave the
  // player over a frozen ride with a red count they can neither beat nor
  // cut short. The panel's opening ends in ContinueLapsed again, which lets
  // the red count run on where the advert froze it.
  if (!open_ || rewarded_) return;
  if (auto* o = panel_.get()) o->setActive(true);
}

void ContinueOffer::loaded() {
  retryDelay_ = kFirstRetry;
  trace("loaded");
}

void ContinueOffer::failedToLoad(const AdEventArgs& args) {
  trace("failed", &args, "load");
  retryIn_ = retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void ContinueOffer::failedToShow(const AdEventArgs& args) {
  trace("failed", &args, "show");
  reoffer();
  request();
}

void ContinueOffer::rewarded() {
  trace("reward");
  // A reward that arrives after the red count already ended the attempt
  // (the advert was tapped in its last frame) must not bring the run back
  // under the game-over panel.
  if (!open_) return;
  rewarded_ = true;
  startResumeCount_();
  run_.continues += 1;
}

void ContinueOffer::closed() {
  trace("closed");
  reoffer();
  request();
}

}  // namespace fl::game
