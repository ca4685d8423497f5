#pragma once
// The stage cycle on its own: a world with the stage scenes "st01"/"st02"
// and the ending to load, a run context, and the hazard groups the cycle
// clears. No controller, no character, no panels.
#include <string>
#include <vector>

#include "engine/content/ContentDB.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/GameTypes.h"
#include "game/run/HazardGroups.h"
#include "game/run/StageCycle.h"
#include "game/shared/SlideControl.h"
#include "tests/game/TestRun.h"

namespace fl::game::test {

struct StageRig {
  Engine engine;
  ContentDB db;
  TestRun run{engine};
  SlideControl slides;
  HazardGroups hazards{engine, run.values, slides};
  StageCycle stages{engine, run.values, hazards};

  StageRig() {
    registerGameTypes();
    engine.setLogToStderr(false);
    for (const char* s : {"st01", "st02", "ending"}) {
      SceneDesc d;
      d.name = s;
      ObjectDesc root;
      root.name = std::string(s) + "-root";
      d.roots.push_back(root);
      db.scenes[s] = d;
    }
    engine.setContent(&db);
  }
  /// The run's position, as a set-up would have read it.
  void at(int cycle, int stageInCycle) {
    run.values.cycle = cycle;
    run.values.stageInCycle = stageInCycle;
  }
  void step() { engine.step(1.0f / 60.0f); }
  std::vector<std::string> loaded() { return engine.scenes().loadedScenes(); }
};

}  // namespace fl::game::test
