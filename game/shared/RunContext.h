#pragma once
// The values one run of the game scene shares between its behaviours: the
// run state, the stage and its gift goal, the spawn anchor, the skier's
// stuck condition. One plain struct the world keeps for the whole session
// (World::session), so a reload of the game scene keeps the values as the
// set-up expects to find them; the run controller makes it the world's
// service for as long as its scene is loaded, and every other behaviour
// reaches it with world().service<RunContext>().
//
// Contract:
//  - Null before the controller wakes and after it goes: a reader finds no
//    run and acts as outside one (nothing running, nothing trapped); a
//    writer's value has nowhere to go and is dropped.
//  - A new world starts from the values below; a reload of the game scene
//    keeps them (the set-up writes most of them again; `lastHeart` and
//    `spawnAnchor` carry over).
//  - `state` holds the values RunState.h names; the controller's next update
//    acts on it, and of two writes before that update only the last counts.
//  - The trace snapshots show these values under their historic keys
//    ("state", "gift", "giftboxcount", "stage", "gamecycle", "stageadd",
//    "con", "distance", "setpoint", "touchfast", "insnowball").
#include "engine/core/Math.h"

namespace fl::game {

struct RunContext {
  /// The run state: one of the values named in RunState.h.
  int state = 0;
  /// Gift boxes collected in this attempt.
  int gifts = 0;
  /// Gift boxes this stage asks for (3, 5, 7, 9 or 12 by cycle).
  int giftGoal = 0;
  /// The gift goal of this attempt was met and the sleigh placed.
  bool goalMet = false;
  /// Stage as the player sees it: 1..100, 101 once the last one is cleared.
  int stage = 0;
  /// The stage of the attempt on the slope, taken at each set-up. The HUD's
  /// top bar shows it: a clear advances `stage` at once, but the bar turns to
  /// the next stage only when that attempt begins.
  int attemptStage = 0;
  /// Block of ten stages: 1..10, 11 after the last clear.
  int cycle = 0;
  /// Stage within the cycle: 1..10; 11 between a cycle's last clear and the
  /// next set-up.
  int stageInCycle = 0;
  /// 1 from each set-up while the attempt's continue is still to be had; the
  /// continue's reward makes it 2.
  int continues = 0;
  /// World position of the spawn anchor, refreshed in every running frame.
  Vec3 spawnAnchor{};
  /// Height descended since the start, in world units.
  float distance = 0;
  /// Kind of the last heart bonus; no set-up resets it.
  int lastHeart = 0;
  /// Taps still needed to break free of a zombie's hold or a snowball.
  int tapsToFree = 0;
  /// The skier is trapped in a rolling snowball.
  bool trapped = false;
};

}  // namespace fl::game
