/*
 * Shows a short text above a target and counts it down in game time. Show() sets the item, the
 * time left and the text, then places the label at once; update() runs the clock and either places
 * the label again or hides it. A showing_ of 0 means idle, and update() then does nothing.
 */
#include "game/ui/HeartNotice.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace fl::game {

void HeartNotice::reflect(TypeBuilder<HeartNotice>& t) {
  t.field("target", &HeartNotice::target)
      .field("texts", &HeartNotice::texts)
      .field("seconds", &HeartNotice::seconds)
      .field("lift", &HeartNotice::lift)
      .op("Show", &HeartNotice::Show);
}

void HeartNotice::awake() {
  world().setService<HeartNotice>(this);
  hide();
}

void HeartNotice::onDestroy() {
  // Clears the service only while it is still this notice, so one registered later keeps its
  // place.
  if (world().service<HeartNotice>() == this) world().setService<HeartNotice>(nullptr);
}

void HeartNotice::Show(int item) {
  // Items count from 1, so with five texts 0 and 6 are refused. A refused item leaves a word
  // already on show, and its time, untouched.
  const bool known =
      item >= 1 && item <= int(texts.size()) && !texts[std::size_t(item - 1)].empty();
  if (!known) return;
  showing_ = item;
  left_ = seconds;
  if (auto* t = object().getComponent<Text>()) t->setText(texts[std::size_t(item - 1)]);
  place();
}

void HeartNotice::update() {
  if (!showing_) return;
  left_ -= engine().time().deltaTime;
  if (left_ <= 0) {
    hide();
    return;
  }
  place();
}

void HeartNotice::hide() {
  showing_ = 0;
  if (auto* t = object().getComponent<Text>()) t->setText("");
}

void HeartNotice::place() {
  auto* rt = object().getComponent<RectTransform>();
  SceneObject* parent = object().parent();
  if (!target || !rt || !parent) return;
  UiSystem& ui = engine().ui();
  UiPlacement frame;
  if (!ui.placementOf(*parent, frame)) return;
  const Vec2 at = ui.worldToCanvas(target->position());
  rt->anchoredPosition = {0, 0};
  const UiRect r = rt->place(frame.rect);
  // By the skier, but never cut by the screen's edge when it rides along it.
  const float half = r.w / 2, width = ui.canvasSize().x;
  // On a canvas 1000 wide, a label 200 wide keeps x between 100 and 900. One as wide as the canvas
  // or wider is centred, because std::clamp needs a low bound that is not above the high one.
  const float x = half * 2 < width ? std::clamp(at.x, half, width - half) : width / 2;
  const Vec2 pivot = frame.toFrame({x, at.y + lift});
  // The anchored position is the pivot's offset from where the anchors alone
  // would put it.
  rt->anchoredPosition = {pivot.x - (r.x + rt->pivot.x * r.w), pivot.y - (r.y + rt->pivot.y * r.h)};
}

}  // namespace fl::game
