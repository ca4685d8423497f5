#pragma once
// An ad network for headless runs and tests that answers by a fixed script,
// so a run's adverts are the same at every replay. Every answer is raised at
// once and so delivered at the start of the next frame.
//
//   mode       load             show
//   ready      Loaded           Opening, EarnedReward, Closed
//   none       (never answers)  FailedToShow
//   fail-load  FailedToLoad     FailedToShow
//   fail-show  Loaded           FailedToShow
//   no-reward  Loaded           Opening, Closed (closed before the end)
//
// Showing an advert that is not loaded fails in every mode. The mode can be
// changed between calls (a network that comes back).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RewardedAds.h"

namespace fl {

class ScriptedAds : public AdNetwork {
 public:
  enum class Mode { Ready, None, FailLoad, FailShow, NoReward };
  /// "ready", "none", "fail-load", "fail-show", "no-reward"; nullopt otherwise.
  static std::optional<Mode> parseMode(std::string_view text);
  static const char* modeName(Mode m);

  explicit ScriptedAds(Mode mode = Mode::Ready);

  std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;

  Mode mode() const { return state_->mode; }
  void setMode(Mode m) { state_->mode = m; }
  /// loadAd() calls so far, and the last request with its unit id.
  int loads() const { return state_->loads; }
  const AdRequest& lastRequest() const { return state_->lastRequest; }
  const std::string& lastUnitId() const { return state_->lastUnitId; }

  /// What adverts read; they hold it weakly and go silent without it.
  struct State {
    Mode mode = Mode::Ready;
    int loads = 0;
    AdRequest lastRequest;
    std::string lastUnitId;
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace fl
