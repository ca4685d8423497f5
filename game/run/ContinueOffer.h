#pragma once
// The rewarded continue: one advert of the platform's ad network kept
// loading or loaded from the scene start on, offered once per attempt when
// the skier goes down, and the resume its reward pays for.
//
// Contract:
//  - request() makes and loads a new non-personalised advert, dropping the
//    last one (and its events still on their way) and any retry waiting. A
//    failed load asks again after a pause that doubles from 1 s to 30 s,
//    counted in real seconds by tick(), which the controller calls every
//    frame.
//  - atDown() answers a down: with the attempt's continue still to be had
//    (the run's `continues` is 1) and an advert loaded, the panel goes up,
//    the offer opens and the run state becomes ContinueOffered; otherwise
//    it becomes GameOver, and a new advert is asked for when none was loaded.
//  - show() plays the advert and leaves the run state alone. Its reward,
//    while the offer is open, starts the resume count and spends the
//    continue; an advert that ends without it (closed early, or it could not
//    play) puts the panel back up while the offer stands, and asks for the
//    next advert.
//  - close() ends the offer: the run resumed, the attempt ended, or a new
//    one was set up.
//  - Every step is traced as "ad" {"op": "request" | "loaded" | "failed" |
//    "show" | "reward" | "closed"}.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "platform/RewardedAds.h"

namespace fl {
class Engine;
}

namespace fl::game {

struct RunContext;

class ContinueOffer {
 public:
  /// `panel` is the continue panel; `startResumeCount` shows the count that
  /// resumes the run.
  ContinueOffer(Engine& engine, RunContext& run, const ObjectRef& panel, const std::string& adUnit,
                std::function<void()> startResumeCount)
      : engine_(engine),
        run_(run),
        panel_(panel),
        adUnit_(adUnit),
        startResumeCount_(std::move(startResumeCount)) {}

  void request();
  void tick();
  void atDown();
  void show();
  void close() { open_ = false; }

  /// The advert loading or loaded; null before the first request.
  const RewardedAd* advert() const { return ad_.get(); }
  /// Seconds until a retry after a failed load; 0 when none is waiting.
  float retryIn() const { return retryIn_; }
  /// The pause the next failed load will wait.
  float nextRetryDelay() const { return retryDelay_; }
  /// From the panel going up until the run resumes or the attempt ends.
  bool open() const { return open_; }

 private:
  void loaded();
  void failedToLoad(const AdEventArgs& args);
  void failedToShow(const AdEventArgs& args);
  void rewarded();
  void closed();
  void reoffer();
  void trace(const char* op, const AdEventArgs* args = nullptr, const char* during = nullptr);

  Engine& engine_;
  RunContext& run_;
  const ObjectRef& panel_;
  const std::string& adUnit_;
  std::function<void()> startResumeCount_;
  std::unique_ptr<RewardedAd> ad_;
  float retryIn_ = 0;
  float retryDelay_ = 0;
  bool open_ = false;
  // The advert shown last paid its reward (the run is resuming).
  bool rewarded_ = false;
};

}  // namespace fl::game
