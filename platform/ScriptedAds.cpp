/*
 * Plays a rewarded advert from a mode held in state that the network owns. Each advert reads that
 * mode afresh in loadAd() and again in show(), so a mode set in between changes how an already
 * loaded advert ends. Both methods return nothing and report by raising events on the advert's
 * sink.
 */
#include "platform/ScriptedAds.h"

namespace fl {

namespace {

class ScriptedAd : public RewardedAd {
 public:
  ScriptedAd(std::weak_ptr<detail::AdEventQueue> q, std::string unitId,
             std::weak_ptr<ScriptedAds::State> state)
      : RewardedAd(std::move(q), std::move(unitId)), state_(std::move(state)) {}

  void loadAd(const AdRequest& request) override {
    auto s = state_.lock();
    if (!s) return;
    ++s->loads;
    s->lastRequest = request;
    s->lastUnitId = unitId();
    switch (s->mode) {
      case ScriptedAds::Mode::None:
        break;
      case ScriptedAds::Mode::FailLoad:
        sink().raise(AdEvent::FailedToLoad, {"no connection", {}, 0});
        break;
      // Ready, FailShow and NoReward all load; they part ways only in show().
      default:
        sink().raise(AdEvent::Loaded);
        break;
    }
  }

  void show() override {
    auto s = state_.lock();
    if (!s) return;
    if (!isLoaded()) {
      sink().raise(AdEvent::FailedToShow, {"not loaded", {}, 0});
      return;
    }
    // Comes before the mode is looked at, so a showing that fails by script passes through here
    // too.
    consume();
    switch (s->mode) {
      case ScriptedAds::Mode::Ready:
        sink().raise(AdEvent::Opening);
        sink().raise(AdEvent::EarnedReward, {{}, "continue", 1});
        sink().raise(AdEvent::Closed);
        break;
      case ScriptedAds::Mode::NoReward:
        sink().raise(AdEvent::Opening);
        sink().raise(AdEvent::Closed);
        break;
      // FailShow lands here, and so do None and FailLoad when the mode was switched after the
      // advert had loaded.
      default:
        sink().raise(AdEvent::FailedToShow, {"the advert could not be shown", {}, 0});
        break;
    }
  }

 private:
  std::weak_ptr<ScriptedAds::State> state_;
};

}  // namespace

std::optional<ScriptedAds::Mode> ScriptedAds::parseMode(std::string_view text) {
  // Compares against modeName(), so the spellings live in one place; a new mode must join this
  // list as well as that switch.
  for (Mode m : {Mode::Ready, Mode::None, Mode::FailLoad, Mode::FailShow, Mode::NoReward})
    if (text == modeName(m)) return m;
  return std::nullopt;
}

const char* ScriptedAds::modeName(Mode m) {
  switch (m) {
    case Mode::Ready:
      return "ready";
    case Mode::None:
      return "none";
    case Mode::FailLoad:
      return "fail-load";
    case Mode::FailShow:
      return "fail-show";
    case Mode::NoReward:
      return "no-reward";
  }
  return "?";
}

ScriptedAds::ScriptedAds(Mode mode) : state_(std::make_shared<State>()) {
  state_->mode = mode;
}

std::unique_ptr<RewardedAd> ScriptedAds::createRewardedAd(const std::string& unitId) {
  return std::make_unique<ScriptedAd>(queue(), unitId, state_);
}

}  // namespace fl
