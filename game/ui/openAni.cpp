/*
 * Steps through a sequence of cuts and ends it by loading the game scene. An object of the
 * sequence switches on the one in `cut` and switches itself off. Game and End load the same scene
 * and differ in the settings they write first.
 */
#include "game/ui/openAni.h"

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

void openAni::reflect(TypeBuilder<openAni>& t) {
  t.field("cut", &openAni::cut)
      .op("OnCut", &openAni::OnCut)
      .op("OffCut", &openAni::OffCut)
      .op("OnOffCut", &openAni::OnOffCut)
      .op("Game", &openAni::Game)
      .op("End", &openAni::End);
}

void openAni::OnCut() {
  if (auto* o = cut.get()) o->setActive(true);
}

void openAni::OffCut() {
  object().setActive(false);
}

void openAni::OnOffCut() {
  // The next cut goes on before this object goes off, so no gap opens between them.
  OnCut();
  OffCut();
}

void openAni::Game() {
  engine().settings().setInt("opencheck", 1);
  engine().scenes().load(scene_names::kGame);
}

void openAni::End() {
  Settings& s = engine().settings();
  // Both values are written before the load, so the scene can find them in place.
  s.setInt("gamecycle", kLastCycle);
  s.setInt("stageadd", kLastStageInCycle);
  engine().scenes().load(scene_names::kGame);
}

}  // namespace fl::game
