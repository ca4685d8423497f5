/*
 * Carries advert events from where they are raised to the game's handlers. A sink pushes each
 * event with a weak reference to its advert's core, and deliverEvents() later locks that core and
 * runs the handlers. The core is shared so that it can outlast the advert during a delivery, with
 * its ad pointer then null.
 */
#include "platform/RewardedAds.h"

namespace fl {

AdRequest& AdRequest::addExtra(std::string key, std::string value) {
  // Adding a key again replaces its value in place, so keys stay unique and keep their first
  // position.
  for (auto& [k, v] : extras_)
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  extras_.emplace_back(std::move(key), std::move(value));
  return *this;
}

std::string AdRequest::extra(std::string_view key) const {
  for (const auto& [k, v] : extras_)
    if (k == key) return v;
  return {};
}

namespace detail {

void AdEventQueue::push(std::weak_ptr<AdCore> to, AdEvent e, AdEventArgs args) {
  std::lock_guard lock(mutex_);
  items_.push_back({std::move(to), e, std::move(args)});
}

std::size_t AdEventQueue::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void AdEventQueue::deliver() {
  std::vector<Item> batch;
  {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return;
    batch.swap(items_);
  }
  // Handlers run without the lock: they request new adverts, whose events
  // join items_ for the next frame.
  for (Item& item : batch) {
    std::shared_ptr<AdCore> core = item.to.lock();
    if (!core || !core->ad) continue;
    // Set before the handlers run, so a Loaded handler already sees isLoaded() true and may call
    // show(). It is set even when nobody subscribed.
    if (item.event == AdEvent::Loaded) core->loaded = true;
    auto& list = core->handlers[int(item.event)];
    // The size and the advert are checked again on each turn: a handler added meanwhile for this
    // event still runs, and once a handler drops the advert the rest are skipped.
    for (std::size_t i = 0; i < list.size() && core->ad; ++i) {
      // A copy: a handler may subscribe more handlers and move the list.
      auto handler = list[i];
      handler(*core->ad, item.args);
    }
  }
}

}  // namespace detail

void AdEventSink::raise(AdEvent e, AdEventArgs args) const {
  if (core_.expired()) return;
  if (auto q = queue_.lock()) q->push(core_, e, std::move(args));
}

RewardedAd::RewardedAd(std::weak_ptr<detail::AdEventQueue> queue, std::string unitId)
    : queue_(std::move(queue)), core_(std::make_shared<detail::AdCore>()) {
  core_->ad = this;
  core_->unitId = std::move(unitId);
}

RewardedAd::~RewardedAd() {
  // A delivery in progress may still hold the core; it must see the advert gone.
  core_->ad = nullptr;
}

void RewardedAd::subscribe(AdEvent event, Handler handler) {
  if (handler) core_->handlers[int(event)].push_back(std::move(handler));
}

AdNetwork::AdNetwork() : queue_(std::make_shared<detail::AdEventQueue>()) {}
AdNetwork::~AdNetwork() = default;

void AdNetwork::deliverEvents(float realSeconds) {
  // The clock goes first, so that what it raises is delivered in this same frame.
  advance(realSeconds);
  queue_->deliver();
}

const char* adEventName(AdEvent e) {
  switch (e) {
    case AdEvent::Loaded:
      return "loaded";
    case AdEvent::FailedToLoad:
      return "failed_to_load";
    case AdEvent::Opening:
      return "opening";
    case AdEvent::FailedToShow:
      return "failed_to_show";
    case AdEvent::EarnedReward:
      return "earned_reward";
    case AdEvent::Closed:
      return "closed";
  }
  // Reached only by a value outside the enum, since every named event returns above.
  return "?";
}

}  // namespace fl
