/*
 * Checks what an advert tells its handlers and when, by loading and showing adverts and comparing
 * the names of the events that arrive. loadAd and show queue their events, and deliverEvents,
 * given a frame's seconds, runs the handlers, so the tests alternate a request with a delivery and
 * then read what was heard. ScriptedAds answers by its mode, while HouseAds waits out a load delay
 * and hands the showing to a Card, for which the tests supply their own. A load has to be
 * delivered before show, since isLoaded stays false until then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/HouseAds.h"
#include "platform/ScriptedAds.h"

namespace fl {
namespace {

// Every event an advert delivers, by name, in order.
struct Heard {
  std::vector<std::string> events;
  void listen(RewardedAd& ad) {
    for (int e = 0; e < kAdEventCount; ++e)
      ad.subscribe(AdEvent(e), [this, e](RewardedAd&, const AdEventArgs&) {
        // The handler keeps a pointer to this Heard, so it must stay at its address for as long as
        // the advert can still deliver.
        events.push_back(adEventName(AdEvent(e)));
      });
  }
  // Leaves the list empty, so the next check sees just what arrived since this one.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Names = std::vector<std::string>;

AdRequest npa() {
  AdRequest r;
  r.addExtra("npa", "1");
  return r;
}

// --- delivery -------------------------------------------------------------------

TEST(AdEvents, ReachHandlersOnlyAtTheNextDeliveryInTheOrderRaised) {
  ScriptedAds net;
  auto ad = net.createRewardedAd("unit");
  Heard heard;
  heard.listen(*ad);
  ad->loadAd(npa());
  EXPECT_TRUE(heard.events.empty()) << "nothing inside the call that caused it";
  EXPECT_FALSE(ad->isLoaded()) << "loaded only once the event is delivered";
  net.deliverEvents(0.016f);
  EXPECT_EQ(heard.take(), Names{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_FALSE(ad->isLoaded()) << "an advert plays once";
  EXPECT_TRUE(heard.events.empty());
  net.deliverEvents(0.016f);
  EXPECT_EQ(heard.take(), (Names{"opening", "earned_reward", "closed"}));
  net.deliverEvents(0.016f);
  EXPECT_TRUE(heard.events.empty()) << "each event once";
}

TEST(AdEvents, WhatAHandlerRaisesWaitsForTheNextFrame) {
  ScriptedAds net;
  auto ad = net.createRewardedAd("unit");
  int loaded = 0;
  ad->subscribe(AdEvent::Loaded, [&](RewardedAd&, const AdEventArgs&) { ++loaded; });
  // The first delivery brings loaded to 1. The second runs this handler, whose loadAd queues
  // another event while the queue is being delivered; that one waits for the third delivery, so a
  // handler that reloads every time can't keep one frame going forever.
  ad->subscribe(AdEvent::Closed,
                [&](RewardedAd& sender, const AdEventArgs&) { sender.loadAd(npa()); });
  ad->loadAd(npa());
  net.deliverEvents(0);
  ad->show();
  net.deliverEvents(0);
  EXPECT_EQ(loaded, 1) << "the reload asked for by the close handler is not delivered with it";
  net.deliverEvents(0);
  EXPECT_EQ(loaded, 2);
}

TEST(AdEvents, ADroppedAdvertHearsNothingMore) {
  ScriptedAds net;
  Heard heard;
  // Dropped with its events still queued.
  auto gone = net.createRewardedAd("unit");
  heard.listen(*gone);
  gone->loadAd(npa());
  gone.reset();
  net.deliverEvents(0);
  EXPECT_TRUE(heard.events.empty());

  // Dropped by its own handler, as the game drops an advert to ask for the
  // next one: the events still queued behind it are dropped too.
  auto ad = net.createRewardedAd("unit");
  heard.listen(*ad);
  // Destroys the sender while its own event is being handled, so delivery must not touch the
  // advert once the handler returns. Of the three events show queued, opening and earned_reward
  // are heard and closed is lost.
  ad->subscribe(AdEvent::EarnedReward, [&](RewardedAd&, const AdEventArgs&) { ad.reset(); });
  ad->loadAd(npa());
  net.deliverEvents(0);
  ad->show();
  net.deliverEvents(0);
  EXPECT_EQ(heard.take(), (Names{"loaded", "opening", "earned_reward"}));
}

TEST(AdEvents, AnAdvertMayOutliveItsNetwork) {
  auto net = std::make_unique<ScriptedAds>();
  auto ad = net->createRewardedAd("unit");
  ad->loadAd(npa());
  // Goes away with the loaded event still undelivered. The advert's later calls must then do
  // nothing, without reaching for the network that made it.
  net.reset();
  ad->loadAd(npa());
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
}

// An SDK raises its events on threads of its own; the handlers still run on
// the thread that delivers, the game's main thread.
TEST(AdEvents, RaisedOnAnotherThreadAreHandledOnTheDeliveringThread) {
  struct ThreadCard : HouseAds::Card {
    bool present(std::function<void(bool)> finished) override {
      // Joining here means the card's end is reported from the other thread before present
      // returns, so the test has no race to wait out. A std::thread destroyed unjoined would also
      // end the program.
      std::thread([f = std::move(finished)] { f(true); }).join();
      return true;
    }
  };
  // With 0 as the second argument the load arrives in a delivery of zero seconds; HouseRig leaves
  // it out and has to run frames instead.
  HouseAds net(std::make_unique<ThreadCard>(), 0);
  auto ad = net.createRewardedAd("unit");
  std::vector<std::thread::id> threads;
  for (int e = 0; e < kAdEventCount; ++e)
    ad->subscribe(AdEvent(e), [&](RewardedAd&, const AdEventArgs&) {
      threads.push_back(std::this_thread::get_id());
    });
  ad->loadAd(npa());
  net.deliverEvents(0);
  ad->show();
  net.deliverEvents(0);
  // Stops the test if nothing arrived, as the loop below would pass on an empty list.
  ASSERT_EQ(threads.size(), 4u);  // loaded, opening, earned_reward, closed
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// --- the scripted network -----------------------------------------------------------

TEST(ScriptedAds, EachModeAnswersLoadsAndShowingsAsItsTableSays) {
  struct Case {
    ScriptedAds::Mode mode;
    Names afterLoad;
    bool loaded;
    Names afterShow;
  };
  using M = ScriptedAds::Mode;
  // A failed load and one that is never answered look alike to show: neither leaves the advert
  // loaded, so both end in failed_to_show. FailShow differs in that the load succeeds first.
  const Case cases[] = {
      {M::Ready, {"loaded"}, true, {"opening", "earned_reward", "closed"}},
      {M::None, {}, false, {"failed_to_show"}},
      {M::FailLoad, {"failed_to_load"}, false, {"failed_to_show"}},
      {M::FailShow, {"loaded"}, true, {"failed_to_show"}},
      {M::NoReward, {"loaded"}, true, {"opening", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ScriptedAds::modeName(c.mode));
    ScriptedAds net(c.mode);
    auto ad = net.createRewardedAd("unit");
    Heard heard;
    heard.listen(*ad);
    ad->loadAd(npa());
    net.deliverEvents(1);
    EXPECT_EQ(heard.take(), c.afterLoad);
    EXPECT_EQ(ad->isLoaded(), c.loaded);
    ad->show();
    net.deliverEvents(1);
    EXPECT_EQ(heard.take(), c.afterShow);
    // Holds for FailShow too: a showing that fails still uses up the loaded advert.
    EXPECT_FALSE(ad->isLoaded());
    // Requests are counted, not successes, so None and FailLoad also give 1.
    EXPECT_EQ(net.loads(), 1);
  }
}

TEST(ScriptedAds, ModesReadBackFromTheirNamesOnly) {
  using M = ScriptedAds::Mode;
  for (M m : {M::Ready, M::None, M::FailLoad, M::FailShow, M::NoReward})
    EXPECT_EQ(ScriptedAds::parseMode(ScriptedAds::modeName(m)), m);
  // A name has to match exactly: a capital, a trailing space or an empty string gives nullopt
  // rather than some default mode.
  for (const char* bad : {"", "Ready", "card", "fail_load", "ready "})
    EXPECT_EQ(ScriptedAds::parseMode(bad), std::nullopt) << bad;
}

TEST(ScriptedAds, IsWhatAPlatformOffersUntilAnotherNetworkIsSet) {
  HeadlessPlatform p;
  auto* scripted = dynamic_cast<ScriptedAds*>(&p.ads());
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted->mode(), ScriptedAds::Mode::Ready);
  p.setAds(std::make_unique<ScriptedAds>(ScriptedAds::Mode::None));
  EXPECT_EQ(dynamic_cast<ScriptedAds&>(p.ads()).mode(), ScriptedAds::Mode::None);
  // Null brings back a ready scripted network, so ads() still has one to return.
  p.setAds(nullptr);
  EXPECT_EQ(dynamic_cast<ScriptedAds&>(p.ads()).mode(), ScriptedAds::Mode::Ready);
}

// --- the desktop's in-house card ------------------------------------------------------

// A card that waits for the test to end it.
struct HeldCard : HouseAds::Card {
  // Kept from present so the test chooses when the card ends: true for watched to the end, false
  // for closed early.
  std::function<void(bool)> finished;
  bool refuse = false;
  int shown = 0;
  bool present(std::function<void(bool)> f) override {
    // Returns before anything is stored, so finished stays empty after a refusal and must not be
    // called.
    if (refuse) return false;
    ++shown;
    finished = std::move(f);
    return true;
  }
};

struct HouseRig {
  // Points into the card that net owns. Members are initialised in the order declared, so this one
  // must come before net, whose initialiser moves the unique_ptr away; ad follows because net
  // creates it.
  HeldCard* card;
  HouseAds net;
  std::unique_ptr<RewardedAd> ad;
  Heard heard;
  explicit HouseRig(std::unique_ptr<HeldCard> c = std::make_unique<HeldCard>())
      : card(c.get()), net(std::move(c)), ad(net.createRewardedAd("house/continue")) {
    heard.listen(*ad);
  }
  /// Frames of 1/60 s until `seconds` have passed.
  void run(float seconds) {
    // The small slack stops float rounding from adding a frame. Time is rounded up to whole
    // frames: 0.1 s is 6 of them and 0.02 s is 2.
    for (float t = 0; t < seconds - 1e-4f; t += 1 / 60.0f) net.deliverEvents(1 / 60.0f);
  }
};

TEST(HouseAds, ALoadArrivesAfterTheShortDelayOfFrameTime) {
  HouseRig r;
  r.ad->loadAd(npa());
  // Rounding up adds less than 0.017 s, so stopping 0.05 s early still falls short of the delay;
  // the 0.1 s below then carries it past.
  r.run(HouseAds::kLoadSeconds - 0.05f);
  EXPECT_TRUE(r.heard.events.empty());
  EXPECT_FALSE(r.ad->isLoaded());
  r.run(0.1f);
  EXPECT_EQ(r.heard.take(), Names{"loaded"});
  EXPECT_TRUE(r.ad->isLoaded());
  EXPECT_EQ(r.net.pendingLoads(), 0u);
}

TEST(HouseAds, TheCardGrantsTheRewardOnlyWhenWatchedToItsEnd) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    HouseRig r;
    r.ad->loadAd(npa());
    r.run(1);
    r.heard.take();
    r.ad->show();
    r.run(0.1f);
    EXPECT_EQ(r.card->shown, 1);
    EXPECT_EQ(r.heard.take(), Names{"opening"});
    r.card->finished(watched);
    EXPECT_TRUE(r.heard.events.empty()) << "the card's end comes through the queue";
    r.run(0.02f);
    EXPECT_EQ(r.heard.take(), watched ? (Names{"earned_reward", "closed"}) : (Names{"closed"}));
  }
}

TEST(HouseAds, ShowingFailsWhenNotLoadedOrTheCardCannotShow) {
  HouseRig notLoaded;
  notLoaded.ad->show();
  notLoaded.run(0.02f);
  EXPECT_EQ(notLoaded.heard.take(), Names{"failed_to_show"});
  // An advert that isn't loaded fails before the card is asked to present.
  EXPECT_EQ(notLoaded.card->shown, 0);

  auto refusing = std::make_unique<HeldCard>();
  refusing->refuse = true;
  HouseRig busy(std::move(refusing));
  busy.ad->loadAd(npa());
  busy.run(1);
  busy.heard.take();
  busy.ad->show();
  busy.run(0.02f);
  EXPECT_EQ(busy.heard.take(), Names{"failed_to_show"});
}

TEST(HouseAds, ADroppedAdvertsLoadAndCardEndGoNowhere) {
  HouseRig r;
  r.ad->loadAd(npa());
  r.run(1);
  r.ad->show();
  r.run(0.02f);
  r.heard.take();
  // Leaves two loose ends at once: the first advert's card is still open and this one's load is
  // still waiting. Nothing listens to this one, so the pending counts below are what show that its
  // load was dropped.
  auto next = r.net.createRewardedAd("house/continue");
  next->loadAd(npa());
  r.ad.reset();
  next.reset();
  r.card->finished(true);
  r.run(1);
  EXPECT_TRUE(r.heard.events.empty());
  EXPECT_EQ(r.net.pendingLoads(), 0u);
  EXPECT_EQ(r.net.pendingEvents(), 0u);
}

}  // namespace
}  // namespace fl
