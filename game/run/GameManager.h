#pragma once
// The run controller of the game scene: one behaviour on one object. It sets
// up every attempt at a stage, and its per-frame update is the only place
// where the run state is acted upon. What it does at each value it hands to
// its parts:
//   StageCycle    the position in the hundred stages, the stage scenes
//   HazardGroups  what moves on its own: freeze, restart, clear, spawn
//   SleighGoal    the gift goal and the sleigh it places
//   ContinueOffer the rewarded continue at a down
//   RunRecords    stored progress, best stage, achievements, rating, links
//   ViewFollow    the camera rig, the distance, the screen fit
//
// Contract:
//  - Other behaviours never call it. They write a value into the run
//    context's `state` (or its other values, RunContext.h) and the next
//    per-frame update acts on it; of two writes before that update only the
//    last counts. A one-shot value is answered by writing its next value in
//    the same update, so it is acted on exactly once per write.
//  - Values without an action (0, 11, anything set through setState) leave
//    everything as it is.
//  - start() runs the first set-up; restart() runs the next ones. The scene's
//    buttons and animation events call the operations registered in
//    reflect(), by their registered names.
//  - It owns its parts; the run context is the world's session value
//    (World::session), so it outlives a reload of the game scene as the
//    run's values always have. From awake() until the controller is
//    destroyed that value is the world's RunContext service (unless a newer
//    controller has taken that place meanwhile), and the parts exist.
//  - While it is awake it provides the run's values to every trace snapshot
//    and writes the trace event "state" {"value"} when it acts on a value.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/run/ContinueOffer.h"
#include "game/run/HazardGroups.h"
#include "game/run/RunRecords.h"
#include "game/run/StageCycle.h"
#include "game/run/ViewFollow.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"
#include "game/shared/SlideControl.h"
#include "game/sleigh/SleighGoal.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class Skier;

class GameManager : public Behaviour {
 public:
  static void reflect(TypeBuilder<GameManager>& t);

  /// The run's shared values; the world's RunContext while this is awake.
  RunContext& run() { return *run_; }
  const RunContext& run() const { return *run_; }

  // --- scene references -----------------------------------------------------
  ObjectRef skierObject, energyBarHolder, energyBar, spawnAnchorObject, spawnAnchorStart;
  ObjectRef viewRig, viewSideways, camera, viewFollowPoint;
  ObjectRef countdown, tapHand, newRecordLabel, topLineText;
  ObjectRef continuePanel, gameOverPanel, clearPanel, done, doneLabel, endingLock;
  ObjectRef topBar, ratePanel;
  ObjectRef tutorialPanel1, tutorialPanel2, tutorialPanel3;
  /// The stage's delivery target, placed once the gift goal is met.
  ObjectRef sleigh;
  /// Follow rate of the view, per second.
  float smoothValue = 0;
  /// The app's store page, opened by the rating prompt: the build's
  /// configured link (FROSTLINE_STORE_LINK) unless a scene names another.
  std::string storeLink = RunRecords::configuredStoreLink();
  /// The other-games web page (openLink 3).
  std::string otherGamesLink;
  /// The unit id of the rewarded advert, as the ad network issued it.
  std::string rewardedAdUnit;

  // --- engine callbacks -----------------------------------------------------
  void awake() override;
  /// Scene start: the first set-up, then the spawn anchor is put on `spawnAnchorStart`.
  void start() override;
  /// Acts on the run state.
  void update() override;
  void onDestroy() override;

  // --- run control ----------------------------------------------------------
  /// Set-up of one attempt at the current stage: the skier waits in sight at
  /// its start until BeginRun; leaves the run state Idle.
  void setUp();
  void setState(int value);
  /// Freezes everything that moves on its own (ContinueOffered, GameOver,
  /// StageCleared).
  void stopAll();
  /// Sets everything moving again after a continue (Resume).
  void restartAll();
  /// Frees the character and resets the gift-goal labels unless the goal is met.
  void freeSkier();
  /// A new attempt at the current stage.
  void restart();
  /// Loads the scene "start", replacing the game scene.
  void backToStart();
  void finishTutorial();
  /// The stage-start gate: shows the stage's tutorial panel, or starts the
  /// run countdown on stages without one.
  void gateStage();
  /// Fits the view to the screen and the device; before the first set-up.
  void fitView();
  /// The continue button: shows the advert.
  void showAdvert();
  /// The rating prompt, its button and the outside links (RunRecords).
  void showRatePanel();
  void rate();
  void openLink(int which);

  /// The zombie spawner; runs until the controller's routines are stopped.
  Routine spawnZombies();

  // --- the parts (they exist from awake() on) ---------------------------------
  StageCycle& stages() { return *stages_; }
  HazardGroups& hazards() { return *hazards_; }
  SleighGoal& goal() { return *goal_; }
  ContinueOffer& continueOffer() { return *continue_; }
  const ContinueOffer& continueOffer() const { return *continue_; }
  RunRecords& records() { return *records_; }
  ViewFollow& view() { return *view_; }

 private:
  // The parts exist once awake() has run; an operation called on a
  // controller that never woke (its object never active) does nothing.
  bool awoken() const { return view_.has_value(); }
  Skier* character() const;
  void traceState(int value);
  /// Loads the stored progress, then the stage's cycle and its scene.
  void loadStage();
  /// What a continue offer and a game over both do first: stopAll, the hand
  /// picture off, the grab sound cut.
  void haltRun();
  // The run states that do more than a line or two.
  void beginRide();
  void rideFrame();
  void endWithGameOver();
  void clearStage();
  /// Shows the skier at its start, standing still until BeginRun.
  void waitAtStart();
  /// Prepares the countdown object for a kind of count and shows it.
  void showCountdown(int go);
  void registerSnapshot();

  RunContext* run_ = nullptr;  ///< the world's session value, from awake()
  std::optional<HazardGroups> hazards_;
  std::optional<StageCycle> stages_;
  std::optional<SleighGoal> goal_;
  std::optional<ContinueOffer> continue_;
  std::optional<RunRecords> records_;
  std::optional<ViewFollow> view_;

  Vec3 pointpo{};
  // The last value the update acted on, so a run of 2s traces once.
  int lastActed_ = -1;
  // The sleigh was reached in this attempt: nothing can lose it any more.
  bool cleared_ = false;

  // What the stage's snowball slides are told; theirs to read and answer.
  SlideControl* slides_ = nullptr;  ///< the world's session value, from awake()
};

}  // namespace fl::game
