#include "game/ui/aniend.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"

namespace fl::game {

void aniend::reflect(TypeBuilder<aniend>& t) {
  t.op("contipanelend", &aniend::contipanelend)
      .op("Goverpanelend", &aniend::Goverpanelend)
      .op("Clearpanelend", &aniend::Clearpanelend)
      .op("SelfDestroy", &aniend::SelfDestroy);
}

void aniend::contipanelend() {
  GameManager::state = 6;
}

void aniend::Goverpanelend() {
  GameManager::state = 7;
}

void aniend::Clearpanelend() {
  GameManager::state = 7;
}

void aniend::SelfDestroy() {
  object().setActive(false);
}

}  // namespace fl::game
