// The in-house advert card on an engine: put up over a game that stands
// still under it, its ring filling in real time, ending with or without the
// reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/services/AdCard.h"
#include "game/services/HouseAdCard.h"
#include "game/ui/BackKey.h"
#include "game/ui/PauseGame.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HouseAds.h"

namespace fl::game {
namespace {

constexpr float kDt = 1 / 60.0f;
constexpr int kMarks = 10;

ObjectDesc node(const std::string& name) {
  ObjectDesc d;
  d.name = name;
  return d;
}

// Builds two scenes in memory, a one-object game and a card, and leaves a loaded advert ready to
// show. The members' order matters: they are destroyed in reverse, so the advert goes before the
// network, the network before the engine, and the engine before the content it was pointed at.
struct CardRig {
  ContentDB db;
  Engine engine;
  HouseAds net{std::make_unique<HouseAdCard>("card"), 0.25f};
  std::unique_ptr<RewardedAd> ad;
  std::vector<std::string> heard;

  CardRig() {
    registerEngineTypes();
    registerGameTypes();
    engine.setLogToStderr(false);
    ObjectDesc root = node("AdCard");
    // The ring and the count are given by object name, so these strings must match the nodes built
    // below. The duration of 5 seconds is what the tests' timings are worked out from.
    root.components.push_back(
        {"AdCard", nlohmann::json{{"ring", "Ring"}, {"countText", "Count"}, {"duration", 5}}});
    ObjectDesc ring = node("Ring");
    for (int i = 0; i < kMarks; ++i) {
      ObjectDesc mark = node("Mark" + std::to_string(i));
      mark.components.push_back({"Image", nlohmann::json::object()});
      ring.children.push_back(mark);
    }
    root.children.push_back(ring);
    ObjectDesc count = node("Count");
    count.components.push_back({"Text", nlohmann::json::object()});
    root.children.push_back(count);
    SceneDesc card;
    card.name = "card";
    card.roots.push_back(root);
    db.scenes["card"] = card;
    SceneDesc game;
    game.name = "game";
    game.roots.push_back(node("Game"));
    db.scenes["game"] = game;
    engine.setContent(&db);
    // Advert events are delivered at the start of a frame and timed by the unscaled delta, because
    // the card sets the time scale to 0 and scaled time would then stand still.
    engine.setFrameStartHook([this] { net.deliverEvents(engine.time().unscaledDeltaTime); });
    engine.scenes().loadNow("game");

    ad = net.createRewardedAd("house/continue");
    // Every event subscribed to here is added to heard by name, so a test can compare both which
    // events came and their order.
    for (AdEvent e :
         {AdEvent::Loaded, AdEvent::FailedToShow, AdEvent::EarnedReward, AdEvent::Closed})
      ad->subscribe(
          e, [this, e](RewardedAd&, const AdEventArgs&) { heard.push_back(adEventName(e)); });
    AdRequest r;
    r.addExtra("npa", "1");
    ad->loadAd(r);
    // Gives the load time to be answered; tests start with "loaded" already in heard and clear it
    // before looking at what the card itself causes.
    run(0.5f);
  }
  // The small margin keeps rounding in the summed float from adding a frame: run(kDt) steps once,
  // since kDt is not below kDt - 0.0001.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.step(kDt);
  }
  AdCard* card() const {
    SceneObject* o = engine.find("AdCard");
    return o ? o->getComponent<AdCard>() : nullptr;
  }
  // Counts the marks at full opacity. The card's scene must be loaded, as the objects found are
  // used without a null check.
  int lit() const {
    int n = 0;
    for (int i = 0; i < kMarks; ++i)
      n += engine.find("Mark" + std::to_string(i))->getComponent<Image>()->color.a == 1;
    return n;
  }
};

TEST(AdCard, PlaysOverAStillGameAndGrantsTheRewardAtItsEnd) {
  CardRig r;
  ASSERT_EQ(r.heard, std::vector<std::string>{"loaded"});
  r.heard.clear();
  const double gameTime = r.engine.time().time;
  r.ad->show();
  // Checked before any frame is stepped: show() itself stops game time, while the card's scene is
  // looked for only a frame later.
  EXPECT_EQ(r.engine.time().timeScale, 0) << "the game stands still under the card";
  r.run(kDt);
  ASSERT_NE(r.card(), nullptr);
  EXPECT_TRUE(r.engine.scenes().isLoaded("card"));
  r.run(2.5f);
  // About 2.5 of the 5 seconds have passed, so 5 of the 10 marks are lit and the count reads 3.
  EXPECT_EQ(r.lit(), kMarks / 2) << "the ring fills in real time";
  EXPECT_EQ(r.engine.find("Count")->getComponent<Text>()->text(), "3");
  EXPECT_TRUE(r.heard.empty());
  int frames = 0;
  // Steps one frame at a time to find the frame in which the events arrive; the limit of 300 ends
  // the loop if none do.
  for (; r.heard.empty() && frames < 300; ++frames) r.run(kDt);
  EXPECT_NEAR(frames * kDt, 2.5, 2.5 * kDt) << "five seconds in all";
  EXPECT_EQ(r.heard, (std::vector<std::string>{"earned_reward", "closed"}));
  EXPECT_NEAR(r.engine.time().time, gameTime, 1.5 * kDt)
      << "the game moved no further than the frame the card's end came in";
  EXPECT_EQ(r.engine.time().timeScale, 1) << "the game goes on";
  EXPECT_FALSE(r.engine.scenes().isLoaded("card"));
  EXPECT_FALSE(HouseAdCard::showing());
}

TEST(AdCard, ClosedEarlyEndsWithoutTheReward) {
  CardRig r;
  r.heard.clear();
  // A scale other than 1 shows that the card gives back the value it found instead of resetting it
  // to 1.
  r.engine.setTimeScale(0.5f);
  r.ad->show();
  r.run(1);
  ASSERT_NE(r.card(), nullptr);
  EXPECT_TRUE(r.engine.callOperation(*r.engine.find("AdCard"), "Close"));
  r.run(kDt * 2);
  EXPECT_EQ(r.heard, std::vector<std::string>{"closed"});
  EXPECT_EQ(r.engine.time().timeScale, 0.5f) << "the scale the game had comes back";
  EXPECT_FALSE(r.engine.scenes().isLoaded("card"));
}

// The back key ends the card as a phone's does a video, and the key that
// closed it opens nothing under it, whether the quit key's watcher runs
// before the card in the frame (it was there first) or after it.
TEST(AdCard, TheBackKeyClosesItWithoutOpeningTheQuitPanelBeneath) {
  Platform::set(std::make_unique<HeadlessPlatform>());
  ASSERT_TRUE(Platform::current().hasBackKey());
  for (bool watcherFirst : {true, false}) {
    SCOPED_TRACE(watcherFirst ? "quit watcher updated first" : "card updated first");
    CardRig r;
    r.heard.clear();
    SceneObject& quit = r.engine.createObject("AppOver");
    quit.setActive(false);
    // Called either before the card is shown or a second into it, which puts the watcher on either
    // side of the card in the update order.
    auto add = [&] { r.engine.createObject("back").addComponent<BackKey>().quitPanel = &quit; };
    if (watcherFirst) add();
    r.ad->show();
    r.run(1);
    if (!watcherFirst) add();
    ASSERT_TRUE(HouseAdCard::showing());
    // One press, then two frames: the card must use the key up, and it must not reach the quit
    // panel in the following frame either.
    r.engine.input().pushBack();
    r.run(kDt * 2);
    EXPECT_EQ(r.heard, std::vector<std::string>{"closed"}) << "no reward";
    EXPECT_FALSE(HouseAdCard::showing());
    EXPECT_FALSE(quit.activeSelf());
    r.engine.input().pushBack();
    r.run(kDt);
    EXPECT_TRUE(quit.activeSelf()) << "with the card gone the key is the quit key again";
  }
  Platform::set(nullptr);
}

// The player's pause and the card both stop game time: a pause taken while
// the card plays (the window lost the player) outlasts the card, and its
// resume gives back the scale the game had.
TEST(AdCard, APauseTakenUnderTheCardOutlastsIt) {
  CardRig r;
  SceneObject& pauser = r.engine.createObject("pause");
  pauser.setActive(false);
  auto& pause = pauser.addComponent<PauseGame>();
  pause.panel = &r.engine.createObject("panel");
  pause.resumeSeconds = 0;
  pauser.setActive(true);
  r.ad->show();
  r.run(1);
  // The scale is already 0 here because of the card. A pause that took that 0 for the game's own
  // scale would give it back on Resume, and the 1 expected below would fail.
  pause.Pause();
  // With the second already run this makes 5.5 s, past the card's 5.
  r.run(4.5f);
  ASSERT_FALSE(HouseAdCard::showing()) << "the card has ended";
  EXPECT_EQ(r.engine.time().timeScale, 0) << "still paused";
  const double t = r.engine.time().time;
  pause.Resume();
  r.run(0.5f);
  EXPECT_EQ(r.engine.time().timeScale, 1);
  EXPECT_GT(r.engine.time().time, t);
}

TEST(AdCard, OneCardAtATimeAndOnlyWhereItsSceneExists) {
  CardRig r;
  r.heard.clear();
  HouseAdCard other("card");
  int ended = 0;
  r.ad->show();
  // A refused present() returns false and never calls its callback, which is why ended is still 0
  // at the end.
  EXPECT_FALSE(other.present([&](bool) { ++ended; })) << "a card is up already";
  // The first card has to finish, so that the next refusal can only come from the scene that
  // doesn't exist.
  r.run(6);
  HouseAdCard missing("no-such-scene");
  EXPECT_FALSE(missing.present([&](bool) { ++ended; }));
  EXPECT_EQ(r.engine.time().timeScale, 1);
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace fl::game
