/*
 * Places a UI element beside a world target: it converts the target's position to canvas units,
 * picks a side, and solves for the anchored position that puts the pivot there. onEnable() and
 * update() share follow(), but only onEnable() picks the side afresh; side_ carries the choice
 * from frame to frame.
 */
#include "game/ui/HandFollow.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fl::game {

void HandFollow::reflect(TypeBuilder<HandFollow>& t) {
  t.field("target", &HandFollow::target)
      .required()
      .field("gap", &HandFollow::gap)
      .field("lift", &HandFollow::lift)
      .field("left", &HandFollow::left)
      .field("right", &HandFollow::right);
}

void HandFollow::onEnable() {
  follow(true);
}

void HandFollow::update() {
  follow(false);
}

void HandFollow::follow(bool chooseSide) {
  auto* rt = object().getComponent<RectTransform>();
  SceneObject* parent = object().parent();
  // Returning early on enable leaves side_ as it was; later updates change it only for fit.
  if (!target || !rt || !parent) return;
  UiSystem& ui = engine().ui();
  UiPlacement frame;
  if (!ui.placementOf(*parent, frame)) return;
  const Vec2 at = ui.worldToCanvas(target->position());
  const float width = ui.canvasSize().x;
  // Where the pivot goes on either side: the near edge `gap` from the target.
  const float rightX = at.x + gap + left;
  // With a gap of 60 and both reaches 100, a target at x 500 gives pivots at 660 and 340.
  const float leftX = at.x - gap - right;
  const bool fitsRight = rightX + right <= width;
  const bool fitsLeft = leftX - left >= 0;
  // When neither side fits, side_ stays put, so the element doesn't flip every frame.
  if (chooseSide)
    side_ = at.x <= width / 2 ? 1 : -1;
  else if (side_ == 1 && !fitsRight && fitsLeft)
    side_ = -1;
  else if (side_ == -1 && !fitsLeft && fitsRight)
    side_ = 1;
  const Vec2 pivot = frame.toFrame({side_ == 1 ? rightX : leftX, at.y + lift});
  // The anchored position is the pivot's offset from where the anchors alone
  // would put it.
  rt->anchoredPosition = {0, 0};
  const UiRect r = rt->place(frame.rect);
  rt->anchoredPosition = {pivot.x - (r.x + rt->pivot.x * r.w), pivot.y - (r.y + rt->pivot.y * r.h)};
}

}  // namespace fl::game
