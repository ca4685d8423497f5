/*
 * Turns animation events into run states: three hooks write one into the shared RunContext through
 * writeState(), and the fourth switches its own object off.
 */
#include "game/ui/PanelAnimationEnds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void PanelAnimationEnds::reflect(TypeBuilder<PanelAnimationEnds>& t) {
  // Content binds to these strings, which differ from the method names, so a method can be renamed
  // but its string can't.
  t.op("contipanelend", &PanelAnimationEnds::continuePanelShown)
      .op("Goverpanelend", &PanelAnimationEnds::gameOverPanelShown)
      .op("Clearpanelend", &PanelAnimationEnds::clearPanelShown)
      .op("SelfDestroy", &PanelAnimationEnds::SelfDestroy);
}

void PanelAnimationEnds::writeState(int value) {
  // Without a RunContext the event is dropped, not kept for later.
  if (auto* run = world().service<RunContext>()) run->state = value;
}

void PanelAnimationEnds::continuePanelShown() {
  writeState(RunState::ContinueLapsed);
}

void PanelAnimationEnds::gameOverPanelShown() {
  writeState(RunState::RecordResult);
}

void PanelAnimationEnds::clearPanelShown() {
  writeState(RunState::RecordResult);
}

void PanelAnimationEnds::SelfDestroy() {
  object().setActive(false);
}

}  // namespace fl::game
