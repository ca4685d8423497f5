/*
 * Gives animation events small steps: show a picture, hide the object, load the game scene. The
 * two handovers load the same scene and differ in what they store first: Game() sets a flag, while
 * End() overwrites the cycle and the stage.
 */
#include "game/ui/OpeningSequence.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/SceneNames.h"

namespace fl::game {

namespace {
// Stage 100: the tenth stage of the tenth cycle.
constexpr int kLastCycle = 10;
constexpr int kLastStageInCycle = 10;
}  // namespace

void OpeningSequence::reflect(TypeBuilder<OpeningSequence>& t) {
  t.field("cut", &OpeningSequence::cut)
      .op("OnCut", &OpeningSequence::OnCut)
      .op("OffCut", &OpeningSequence::OffCut)
      .op("OnOffCut", &OpeningSequence::OnOffCut)
      .op("Game", &OpeningSequence::Game)
      .op("End", &OpeningSequence::End);
}

void OpeningSequence::OnCut() {
  if (auto* o = cut.get()) o->setActive(true);
}

void OpeningSequence::OffCut() {
  object().setActive(false);
}

void OpeningSequence::OnOffCut() {
  // With no picture set, this step does nothing and the object is still hidden.
  OnCut();
  OffCut();
}

void OpeningSequence::Game() {
  engine().settings().setInt("opencheck", 1);
  engine().scenes().load(scene_names::kGame);
}

void OpeningSequence::End() {
  Settings& s = engine().settings();
  // Both values go in before the load is asked for, so the next scene can read them whenever it
  // starts.
  s.setInt("gamecycle", kLastCycle);
  s.setInt("stageadd", kLastStageInCycle);
  engine().scenes().load(scene_names::kGame);
}

}  // namespace fl::game
