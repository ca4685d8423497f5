/*
 * Puts the two sprites on the continue button whenever it is enabled, or when the SetButtonImage
 * op runs.
 */
#include "game/run/contiButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace fl::game {

void contiButton::reflect(TypeBuilder<contiButton>& t) {
  t.field("bon", &contiButton::bon)
      .required()
      .field("okB01", &contiButton::okB01)
      .field("okB02", &contiButton::okB02)
      .op("SetButtonImage", &contiButton::SetButtonImage);
}

void contiButton::onEnable() {
  SetButtonImage();
}

void contiButton::SetButtonImage() {
  if (auto* img = object().getComponent<Image>()) img->sprite = okB01;
  // A reference that resolves to nothing skips only this half; the button's own image is already
  // set.
  if (auto* o = bon.get())
    if (auto* img = o->getComponent<Image>()) img->sprite = okB02;
}

}  // namespace fl::game
