#include "game/run/ContinueButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace fl::game {

void ContinueButton::reflect(TypeBuilder<ContinueButton>& t) {
  t.field("bon", &ContinueButton::bon)
      .required()
      .field("okB01", &ContinueButton::okB01)
      .field("okB02", &ContinueButton::okB02)
      .op("SetButtonImage", &ContinueButton::SetButtonImage);
}

void ContinueButton::onEnable() {
  SetButtonImage();
}

void ContinueButton::SetButtonImage() {
  if (auto* img = object().getComponent<Image>()) img->sprite = okB01;
  if (auto* o = bon.get())
    if (auto* img = o->getComponent<Image>()) img->sprite = okB02;
}

}  // namespace fl::game
