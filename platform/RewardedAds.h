#pragma once
// Rewarded video adverts, as a phone's ad network SDK offers them: an advert
// is made for a unit id, six events can be subscribed to, it is loaded with a
// request, asked whether it is loaded, and shown. The game calls this
// interface only; which network answers is the platform's choice (ScriptedAds
// for headless runs and tests, HouseAds for a desktop window).
//
// Contract:
//  - Events never reach a handler inside the call that caused them. A network
//    queues them (from any thread, as an SDK raises them on its own) and
//    AdNetwork::deliverEvents(), which the frame loop calls at the start of
//    every frame on the main thread, hands them over in the order they were
//    raised. What a handler raises waits for the next frame.
//  - Dropping an advert (destroying it) drops its queued events and any it
//    would still raise; nothing is delivered to a handler whose advert is
//    gone. A handler may drop its own advert (ask for the next one): the rest
//    of that advert's events are then dropped too.
//  - isLoaded() turns true when the Loaded event is delivered and false when
//    the advert is shown: an advert plays once.
//  - Adverts may outlive their network (a scene shutting down after the
//    platform went); they then stay silent.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

/// The extra parameters of an advert request, as key/value strings
/// ("npa" = "1" asks for non-personalised adverts only).
class AdRequest {
 public:
  AdRequest& addExtra(std::string key, std::string value);
  /// The value of `key`; empty when it was not added.
  std::string extra(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }

 private:
  std::vector<std::pair<std::string, std::string>> extras_;
};

enum class AdEvent : std::uint8_t {
  Loaded,
  FailedToLoad,
  Opening,
  FailedToShow,
  EarnedReward,
  Closed
};
constexpr int kAdEventCount = 6;

/// What an event carries: why a load or a showing failed, or what was earned.
struct AdEventArgs {
  std::string message;
  std::string rewardType;
  double rewardAmount = 0;
};

class RewardedAd;

namespace detail {
// What queued events and a provider's callbacks hold on to: it lives as long
// as the advert, so a late event finds it gone instead of a dangling advert.
struct AdCore {
  RewardedAd* ad = nullptr;  // null once the advert is gone
  std::string unitId;
  bool loaded = false;
  std::vector<std::function<void(RewardedAd&, const AdEventArgs&)>> handlers[kAdEventCount];
};

// The events raised since the last delivery; shared so that a raise after the
// network is gone finds nothing to write to.
class AdEventQueue {
 public:
  void push(std::weak_ptr<AdCore> to, AdEvent e, AdEventArgs args);
  /// Hands over what was queued before this call.
  void deliver();
  std::size_t size() const;

 private:
  struct Item {
    std::weak_ptr<AdCore> to;
    AdEvent event;
    AdEventArgs args;
  };
  mutable std::mutex mutex_;
  std::vector<Item> items_;
};
}  // namespace detail

/// Raises the events of one advert from anywhere (a provider's callback, an
/// SDK thread). Copyable; silent once the advert or its network is gone.
class AdEventSink {
 public:
  AdEventSink() = default;
  void raise(AdEvent e, AdEventArgs args = {}) const;
  /// False once the advert was dropped.
  bool alive() const { return !core_.expired(); }

 private:
  friend class RewardedAd;
  AdEventSink(std::weak_ptr<detail::AdEventQueue> q, std::weak_ptr<detail::AdCore> c)
      : queue_(std::move(q)), core_(std::move(c)) {}
  std::weak_ptr<detail::AdEventQueue> queue_;
  std::weak_ptr<detail::AdCore> core_;
};

/// One rewarded advert for one unit id.
class RewardedAd {
 public:
  /// Gets the advert that raised the event (valid until a handler drops it)
  /// and the event's data.
  using Handler = std::function<void(RewardedAd& sender, const AdEventArgs& args)>;

  virtual ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& unitId() const { return core_->unitId; }
  /// Adds a handler of `event`; an event's handlers run in the order added.
  void subscribe(AdEvent event, Handler handler);
  /// Asks the network for an advert; Loaded or FailedToLoad follows (or, on
  /// a network that never answers, nothing).
  virtual void loadAd(const AdRequest& request) = 0;
  bool isLoaded() const { return core_->loaded; }
  /// Plays the advert: Opening, then EarnedReward if it was watched to the
  /// end, then Closed; or FailedToShow (also when it is not loaded).
  virtual void show() = 0;

 protected:
  RewardedAd(std::weak_ptr<detail::AdEventQueue> queue, std::string unitId);
  AdEventSink sink() const { return AdEventSink(queue_, core_); }
  /// Marks the advert as used: it is no longer loaded.
  void consume() { core_->loaded = false; }

 private:
  std::weak_ptr<detail::AdEventQueue> queue_;
  std::shared_ptr<detail::AdCore> core_;
};

/// The ad network: makes adverts and hands their events to the main thread.
class AdNetwork {
 public:
  AdNetwork();
  virtual ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  virtual std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) = 0;
  /// The start of a frame, on the main thread: lets the network's own clock
  /// run on by `realSeconds` (what it is waiting for may raise events), then
  /// delivers every event raised before this call.
  void deliverEvents(float realSeconds);
  /// Events waiting for the next delivery.
  std::size_t pendingEvents() const { return queue_->size(); }

 protected:
  /// The network's clock; called first in deliverEvents().
  virtual void advance(float realSeconds) { (void)realSeconds; }
  std::weak_ptr<detail::AdEventQueue> queue() const { return queue_; }

 private:
  std::shared_ptr<detail::AdEventQueue> queue_;
};

/// The event's name as traces and messages write it: "loaded",
/// "failed_to_load", "opening", "failed_to_show", "earned_reward", "closed".
const char* adEventName(AdEvent e);

}  // namespace fl
