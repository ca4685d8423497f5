/*
 * Puts the two pictures on the button's images each time it is enabled, or when SetButtonImage is
 * run.
 */
#include "game/run/ContinueButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace fl::game {

void ContinueButton::reflect(TypeBuilder<ContinueButton>& t) {
  t.field("bon", &ContinueButton::secondImage)
      .required()
      .field("okB01", &ContinueButton::picture)
      .field("okB02", &ContinueButton::secondPicture)
      .op("SetButtonImage", &ContinueButton::SetButtonImage);
}

void ContinueButton::onEnable() {
  SetButtonImage();
}

// The two images are handled independently, so a button without its own Image still gets its
// second picture.
void ContinueButton::SetButtonImage() {
  if (auto* img = object().getComponent<Image>()) img->sprite = picture;
  if (auto* o = secondImage.get())
    if (auto* img = o->getComponent<Image>()) img->sprite = secondPicture;
}

}  // namespace fl::game
