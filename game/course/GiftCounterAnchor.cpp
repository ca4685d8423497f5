#include "game/course/GiftCounterAnchor.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fl::game {

void GiftCounterAnchor::reflect(TypeBuilder<GiftCounterAnchor>& t) {
  t.field("giftboxui", &GiftCounterAnchor::counterIcon).required();
}

void GiftCounterAnchor::awake() {
  world().setService<GiftCounter>(&counter_);
}

void GiftCounterAnchor::onDestroy() {
  if (world().service<GiftCounter>() == &counter_) world().setService<GiftCounter>(nullptr);
}

void GiftCounterAnchor::start() {
  SceneObject& self = object();
  SceneObject* icon = counterIcon.get();
  SceneObject* parent = self.parent();
  if (!icon || !parent) return;
  UiSystem& ui = engine().ui();
  // Put the anchor's pivot where the icon's shows; the canvas works out the
  // anchored position that does it.
  self.setPosition(ui.worldPositionOf(*icon));
  if (!ui.attachToCanvas(self, *parent)) return;
  const Vec2 p = self.getComponent<RectTransform>()->anchoredPosition;
  counter_.place = {p.x, p.y, 0};
}

}  // namespace fl::game
