#pragma once
// The run controller of the game scene: one behaviour on one object. It sets
// up every attempt at a stage, and its per-frame update is the only place
// where the run state `state` is acted upon.
//
// Contract:
//  - Other behaviours never call it. They write a value into the static
//    `state` (or the other statics below) and the next per-frame update acts
//    on it; of two writes before that update only the last counts. A one-shot
//    value is answered by writing its next value in the same update, so it is
//    acted on exactly once per write.
//  - Values without an action (0, 11, anything set through SetState) leave
//    everything as it is.
//  - start() runs the first set-up; Restart() runs the next ones. The scene's
//    buttons and animation events call the public operations registered in
//    reflect().
//  - Statics live for the process and survive a reload of the game scene;
//    resetStatics() gives them back their fresh-process values (tests).
//  - While it is awake it provides the run's values to every trace snapshot
//    and writes the trace event "state" {"value"} when it acts on a value.
//  - It keeps one rewarded advert of the platform's ad network loading or
//    loaded from the scene start on, for the one continue of each attempt;
//    every step of it is traced as "ad" {"op": "request" | "loaded" |
//    "failed" | "show" | "reward" | "closed"}.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/course/SlideControl.h"
#include "game/run/RunState.h"
#include "platform/RewardedAds.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Skier;

class GameManager : public Behaviour {
 public:
  static void reflect(TypeBuilder<GameManager>& t);
  static void resetStatics();

  // --- shared statics -------------------------------------------------------
  /// The run state: one of the values named in RunState.h, which says what the
  /// per-frame update does for each.
  static inline int state = 0;
  /// Gift boxes collected in this attempt.
  static inline int gift = 0;
  /// Gift boxes this stage asks for (3, 5, 7, 9 or 12 by cycle).
  static inline int giftboxcount = 0;
  /// The gift goal of this attempt was met and the sleigh placed.
  static inline bool giftboxclear = false;
  static inline int house = 0;
  /// Stage as the player sees it: 1..100, 101 once the last one is cleared.
  static inline int stage = 0;
  /// The stage of the attempt on the slope, taken at each set-up. The HUD's
  /// top bar shows it: a clear advances `stage` at once, but the bar turns to
  /// the next stage only when that attempt begins.
  static inline int attemptStage = 0;
  /// Block of ten stages: 1..10, 11 after the last clear.
  static inline int gamecycle = 0;
  /// Stage within the cycle: 1..10; 11 between a cycle's last clear and the
  /// next set-up.
  static inline int stageadd = 0;
  /// 1 while a continue may still be offered in this attempt.
  static inline int con = 0;
  /// World position of the spawn anchor, refreshed in every running frame.
  static inline Vec3 setpoint{};
  /// Height descended since the start, in world units.
  static inline float distance = 0;
  /// Kind of the last heart bonus; never reset by a set-up.
  static inline int item2 = 0;

  /// Camera sizes of the set-up: the standard view, and the taller one of the
  /// notched phones (a screen narrower than 9:16 gets a size fitted to its
  /// shape). The character tells the standard one from the others by exact
  /// equality, which holds because the camera is given this very value.
  static constexpr float kStandardCamZoom = 16.64f;
  static constexpr float kNotchedCamZoom = 21;

  // --- scene references -----------------------------------------------------
  ObjectRef ch, barmove, mpbar, setpo, point;
  ObjectRef cam, camX, camera, camfollow;
  ObjectRef CountOj, imageHandOj, newRecordtext, topLineText;
  ObjectRef panelConti, panelGameOver, panelclear, done, donetext, lockending;
  ObjectRef topBar, panelrate;
  ObjectRef paneltuto01, paneltuto02A, paneltuto03;
  /// The stage's delivery target, placed once the gift goal is met.
  ObjectRef sleigh;
  /// Follow rate of the view, per second.
  float smoothValue = 0;
  /// The app's store page, opened by the rating prompt: the build's
  /// configured link (FROSTLINE_STORE_LINK) unless a scene names another.
  std::string storeLink = configuredStoreLink();
  static const char* configuredStoreLink();
  /// The other-games web page (GoLink 3).
  std::string otherGamesLink;
  /// The unit id of the rewarded advert, as the ad network issued it.
  std::string rewardedAdUnit;

  // --- engine callbacks -----------------------------------------------------
  void awake() override;
  /// Scene start: the first set-up, then the spawn anchor is put on `point`.
  void start() override;
  /// Acts on `state`.
  void update() override;
  void onDestroy() override;

  // --- run control ----------------------------------------------------------
  /// Set-up of one attempt at the current stage: the skier waits in sight at
  /// its start until BeginRun; leaves `state` Idle.
  void Starts();
  void SetState(int a);
  /// Freezes everything that moves on its own (ContinueOffered, GameOver,
  /// StageCleared).
  void AllStop();
  /// Sets everything moving again after a continue (Resume).
  void AllReStart();
  /// Frees the character and resets the gift-goal labels unless the goal is met.
  void ReSetCH();
  /// A new attempt at the current stage.
  void Restart();
  /// Loads the scene "start", replacing the game scene.
  void ReStartApp();
  void FinishTuto();
  /// Writes GiftGoalMet once the gifts reach the goal, unless the sleigh is
  /// already placed.
  void CheckClear();

  // --- gift goal and clean-up -------------------------------------------------
  /// Puts the sleigh 5 units above the "gameover" line at a random x inside
  /// the playfield (mirrored on the left half) and shows it. Traced as
  /// {"event":"sleigh","x","y","sx"}.
  void MakeHouses();
  /// Switches off the spawned first-kind zombies ("box" with check 1).
  void DestroyBox();
  /// Switches off every sleigh ("hut").
  void DestroyHut();
  /// Switches off leftover effects ("FX") and gift copies still flying.
  void DestroyFX();

  // --- hazard groups ----------------------------------------------------------
  /// Spawned and placed zombies stop running, frozen in their pose.
  void StopBoxMove();
  /// Zombies still in the grab pose go; the others run (and animate) again.
  void StartBoxMove();
  /// Spawned zombies still attached to something go.
  void OutJombies();
  /// On a slide stage: clears its balls and starts the slide anew.
  void GoSnowStage();
  /// On a slide stage: freezes its balls and stops the slide.
  void StopSnowStage();
  /// Freezes the small rolling balls where they are.
  void StopSnowBalls();
  /// Freezes the big snowballs where they are.
  void StopSnowBall();

  // --- rewarded continue --------------------------------------------------------
  /// Makes and loads a new rewarded advert (non-personalised), dropping the
  /// last one and any spaced retry still waiting.
  void RequestReward();
  /// At a down: offers the continue (panel up, RunState::ContinueOffered)
  /// while this attempt has it and an advert is loaded, else ends the attempt
  /// (RunState::GameOver), asking for an advert when none was loaded.
  void CheckContiUAds();
  /// The continue button: shows the advert.
  void ShowUAd();
  void HandleRewardedAdLoaded(RewardedAd& sender, const AdEventArgs& args);
  /// A failed load asks again after a pause that doubles from 1 s to 30 s.
  void HandleRewardedAdFailedToLoad(RewardedAd& sender, const AdEventArgs& args);
  void HandleRewardedAdOpening(RewardedAd& sender, const AdEventArgs& args);
  /// An advert that could not play, or (below) was closed before its reward,
  /// brings the continue panel back while the offer stands; both ask for
  /// the next advert.
  void HandleRewardedAdFailedToShow(RewardedAd& sender, const AdEventArgs& args);
  /// Resumes the run through the blue 3-2-1, if the continue is still on offer.
  void HandleUserEarnedReward(RewardedAd& sender, const AdEventArgs& args);
  void HandleRewardedAdClosed(RewardedAd& sender, const AdEventArgs& args);

  /// The advert loading or loaded; null before the scene start.
  const RewardedAd* rewardedAdvert() const { return rewardedAd.get(); }
  /// Seconds until a retry after a failed load; 0 when none is waiting.
  float retryIn() const { return retryIn_; }
  /// The pause the next failed load will wait.
  float nextRetryDelay() const { return retryDelay_; }
  /// A continue is on offer: from the panel going up until the run resumes
  /// or the attempt ends.
  bool continueOffered() const { return offerOpen_; }

  // --- stage cycle ----------------------------------------------------------
  void SetStageCount();
  /// Gift goal and difficulty from the cycle's row, then the stage's removals.
  void SetStageCycle();
  /// The gift goal of a cycle (1..10); 0 outside. Course checks read it.
  static int giftGoal(int cycle);
  /// Loads the cycle's stage scene additively, or the ending after the last.
  void LoadSceneAdd();
  /// Unloads the stage scene of the attempt that just ended.
  void UnLoadScene();
  /// Advances and stores the position after a clear.
  void NextStage();
  /// The zombie spawner; runs until the controller's routines are stopped.
  Routine GoBox();
  /// Spawns one zombie from the pool, if it has a free one.
  void MonsterSet(float smin, float smax, float rmin, float rmax);
  void DestroyZombie002();
  void DestroySmBall();
  void DestroySnowBall();

  // --- records --------------------------------------------------------------
  /// Loads the stored values, then SetStageCycle and LoadSceneAdd.
  void Data();
  /// Stores and reports a new best stage; the attempt's end (a clear or a
  /// game over) calls it.
  void TopScore();
  /// Shows "New record!" once the result panel is up, if this attempt set one.
  void ShowNewRecord();
  /// Posts `stage` to the best-stage leaderboard.
  void SaveLeaderBoard();
  /// Reports the achievement the stage just reached unlocks, unless it is
  /// unlocked already.
  void ArchievementCheck();
  /// Shows the rating prompt on stages 12, 32, 52, 72 and 92 until rated.
  void SetRatePanel();
  void OnRateButtonClick();
  /// 1: the scene "opening"; 2: the scene "ending"; 3: the other-games page.
  void GoLink(int a);
  /// The achievement (1..5) that the stage just reached unlocks and that is
  /// not unlocked yet; 0 when none.
  int dueAchievement() const;

  // --- camera ---------------------------------------------------------------
  void DistanceRecord();
  /// One smoothing step of the view; it never rises.
  void CameraMove();
  /// Camera size for the screen's shape (and the notched models' taller
  /// view), the top-bar offset for the device model. Run before the first
  /// set-up.
  void DeviceSet();
  /// The camera size that shows the standard view's width on a screen of
  /// width x height: the standard size on the usual 9:16 shape and wider
  /// ones, taller on narrower ones.
  static float fittedCamZoom(int width, int height);

  // --- tutorial gate ----------------------------------------------------------
  /// Shows the stage's tutorial panel, or starts the run countdown.
  void CheckItemBox();

  /// The difficulty fields, for tests and tools.
  struct Difficulty {
    float maketime = 0;
    float zspeedmin = 0, zspeedmax = 0;
    float zrotatemin = 0, zrotatemax = 0;
  };
  const Difficulty& difficulty() const { return diff_; }
  /// The stored values that Data() copied in.
  struct Records {
    int topstage = 0, clear = 0, rate = 0;
    int ach01 = 0, ach02 = 0, ach03 = 0, ach04 = 0, ach05 = 0;
  };
  const Records& records() const { return rec_; }
  float camZoom() const { return CamZoom; }
  const std::string& deviceInfo() const { return dinfo; }

 private:
  Skier* character() const;
  void traceState(int value);
  /// What a continue offer and a game over both do first: AllStop, the hand
  /// picture off, the grab sound cut.
  void haltRun();
  /// Shows the skier at its start, standing still until BeginRun.
  void waitAtStart();
  /// Prepares the countdown object for a kind of count and shows it.
  void showCountdown(int go);
  /// Puts the continue panel back up after an advert that ended without the
  /// reward, while the offer stands.
  void reofferContinue();
  void traceAd(const char* op, const AdEventArgs* args = nullptr, const char* during = nullptr);
  void registerSnapshot();
  void countRetry();

  Vec3 pointpo{};
  float housepox = 0, housepoy = 0;
  float CamZoom = kStandardCamZoom;
  // How far DeviceSet has moved the rig's markers beyond the view's edges.
  float rigShift_ = 0;
  void moveRigMarkers(float extra);
  std::string dinfo;
  Difficulty diff_;
  Records rec_;
  float etime = 0;
  // The last value the update acted on, so a run of 2s traces once.
  int lastActed_ = -1;

  std::unique_ptr<RewardedAd> rewardedAd;
  float retryIn_ = 0;
  float retryDelay_ = 0;
  bool offerOpen_ = false;
  // The advert shown last paid its reward (the run is resuming).
  bool rewarded_ = false;
  // The sleigh was reached in this attempt: nothing can lose it any more.
  bool cleared_ = false;
  // This attempt stored a new best stage; its label waits for the panel.
  bool newRecord_ = false;

  // What the stage's snowball slides are told; theirs to read and answer.
  SlideControl slides_;

  // The controller whose values snapshots show; one game scene at a time.
  static inline GameManager* snapshotOwner_ = nullptr;
};

}  // namespace fl::game
