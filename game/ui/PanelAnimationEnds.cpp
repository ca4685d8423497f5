#include "game/ui/PanelAnimationEnds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/shared/RunContext.h"
#include "game/shared/RunState.h"

namespace fl::game {

void PanelAnimationEnds::reflect(TypeBuilder<PanelAnimationEnds>& t) {
  t.op("contipanelend", &PanelAnimationEnds::contipanelend)
      .op("Goverpanelend", &PanelAnimationEnds::Goverpanelend)
      .op("Clearpanelend", &PanelAnimationEnds::Clearpanelend)
      .op("SelfDestroy", &PanelAnimationEnds::SelfDestroy);
}

void PanelAnimationEnds::writeState(int value) {
  if (auto* run = world().service<RunContext>()) run->state = value;
}

void PanelAnimationEnds::contipanelend() {
  writeState(RunState::ContinueLapsed);
}

void PanelAnimationEnds::Goverpanelend() {
  writeState(RunState::RecordResult);
}

void PanelAnimationEnds::Clearpanelend() {
  writeState(RunState::RecordResult);
}

void PanelAnimationEnds::SelfDestroy() {
  object().setActive(false);
}

}  // namespace fl::game
