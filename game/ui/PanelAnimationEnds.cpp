#include "game/ui/PanelAnimationEnds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/run/GameManager.h"

namespace fl::game {

void PanelAnimationEnds::reflect(TypeBuilder<PanelAnimationEnds>& t) {
  t.op("contipanelend", &PanelAnimationEnds::contipanelend)
      .op("Goverpanelend", &PanelAnimationEnds::Goverpanelend)
      .op("Clearpanelend", &PanelAnimationEnds::Clearpanelend)
      .op("SelfDestroy", &PanelAnimationEnds::SelfDestroy);
}

void PanelAnimationEnds::contipanelend() {
  GameManager::state = RunState::ContinueLapsed;
}

void PanelAnimationEnds::Goverpanelend() {
  GameManager::state = RunState::RecordResult;
}

void PanelAnimationEnds::Clearpanelend() {
  GameManager::state = RunState::RecordResult;
}

void PanelAnimationEnds::SelfDestroy() {
  object().setActive(false);
}

}  // namespace fl::game
