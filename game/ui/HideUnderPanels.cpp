#include "game/ui/HideUnderPanels.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace fl::game {

void HideUnderPanels::reflect(TypeBuilder<HideUnderPanels>&) {}

void HideUnderPanels::update() {
  const bool panel = engine().ui().topPanel() != nullptr;
  if (panel && !hidden_) {
    scale_ = object().localScale();
    object().setLocalScale({0, 0, 0});
    hidden_ = true;
  } else if (!panel && hidden_) {
    show();
  }
}

void HideUnderPanels::onDisable() {
  // Switched off under a panel, it must not wake up at no size.
  if (hidden_) show();
}

void HideUnderPanels::show() {
  object().setLocalScale(scale_);
  hidden_ = false;
}

}  // namespace fl::game
