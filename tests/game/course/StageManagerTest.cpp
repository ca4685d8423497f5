/*
 * Checks how a StageManager lays out a stage from the live run: stageInCycle picks which of ten
 * layouts is on, and cycle picks where the two end-line objects go. A StageRig holds the manager
 * inactive while the test writes those values. Activating it and stepping one frame then applies
 * them, so they must be written first.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/course/StageManager.h"
#include "game/run/GameManager.h"
#include "tests/game/TestRun.h"

namespace fl::game {
namespace {

struct StageRig {
  Engine engine;
  TestRun testRun{engine};
  std::array<SceneObject*, 10> layouts{};
  SceneObject* endline;
  SceneObject* endlineset;
  SceneObject* managerObj;
  StageRig() {
    registerGameTypes();
    managerObj = &engine.createObject("StageManager");
    // Inactive before the component is added, so that its start waits for the test to fill in the
    // run's values.
    managerObj->setActive(false);
    auto& m = managerObj->addComponent<StageManager>();
    ObjectRef* refs[] = {&m.stage001, &m.stage002, &m.stage003, &m.stage004, &m.stage005,
                         &m.stage006, &m.stage007, &m.stage008, &m.stage009, &m.stage010};
    for (int i = 0; i < 10; ++i) {
      layouts[i] = &engine.createObject("stage" + std::to_string(i + 1));
      *refs[i] = layouts[i];
    }
    endline = &engine.createObject("endline");
    endline->setPosition({1, 5, 0});
    endlineset = &engine.createObject("endlineset");
    endlineset->setPosition({1, 5, 0});
    m.endline = endline;
    m.endlineset = endlineset;
  }
};

TEST(StageManager, ShowsTheStagesLayoutAndPlacesTheEndLine) {
  struct Case {
    int stageadd, cycle;
    int layout;  // 0: none
    Vec3 end;
    bool triggerOn;
  };
  const Vec3 scene{1, 5, 0};
  // Cycles 1 and 2 share y -62, 3 and 4 share -93, and 9 and 10 share -186 with endlineset off.
  // Stage 0 or 11 matches no layout, while cycle 0 or 11 leaves the line at the scene's {1, 5, 0};
  // its x of 1 tells an unmoved line from a placed one.
  const Case cases[] = {
      {1, 1, 1, {0, -62, 0}, true},    {10, 2, 10, {0, -62, 0}, true},
      {3, 3, 3, {0, -93, 0}, true},    {5, 6, 5, {0, -124, 0}, true},
      {7, 7, 7, {0, -155, 0}, true},   {9, 9, 9, {0, -186, 0}, false},
      {2, 10, 2, {0, -186, 0}, false}, {0, 1, 0, {0, -62, 0}, true},
      {11, 4, 0, {0, -93, 0}, true},   {4, 0, 4, scene, true},
      {4, 11, 4, scene, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stageadd) + " cycle " + std::to_string(c.cycle));
    StageRig r;
    liveRun().stageInCycle = c.stageadd;
    liveRun().cycle = c.cycle;
    r.managerObj->setActive(true);
    r.engine.step(1 / 60.f);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(r.layouts[i]->activeSelf(), i + 1 == c.layout) << "layout " << i + 1;
    EXPECT_EQ(r.endline->position(), c.end);
    EXPECT_EQ(r.endlineset->position(), c.end);
    EXPECT_EQ(r.endlineset->activeSelf(), c.triggerOn);
  }
}

TEST(StageManager, ReadsThePositionOnlyAtItsStart) {
  StageRig r;
  liveRun().stageInCycle = 2;
  liveRun().cycle = 1;
  r.managerObj->setActive(true);
  r.engine.step(1 / 60.f);
  // A change after the start must not swap layouts: index 1, stage 2, stays on.
  liveRun().stageInCycle = 3;
  r.engine.step(1 / 60.f);
  EXPECT_TRUE(r.layouts[1]->activeSelf());
  EXPECT_FALSE(r.layouts[2]->activeSelf());
}

}  // namespace
}  // namespace fl::game
