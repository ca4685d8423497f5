#pragma once
// Where a UI element sits inside its parent's rect, with the semantics
// designers know from Unity's RectTransform (canvas units, y up):
//   - anchorMin / anchorMax: corners of the anchor box, as fractions 0..1 of
//     the parent rect. Equal anchors pin the element to a point; different
//     ones stretch it with the parent.
//   - sizeDelta: the element's size minus the anchor box's size (so with
//     equal anchors it is simply the size).
//   - pivot: the point of the element, in fractions of its own rect, that
//     anchoredPosition places.
//   - anchoredPosition: offset of the pivot from the anchor reference point,
//     which is the point of the anchor box at the pivot's fractions.
// place() lays the rect out without scale. The object's local scale then
// scales the element and everything under it about its pivot, so a pop
// leaves the pivot where it was; UiSystem::placementOf / rectOf apply it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

struct UiRect;

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  /// This element's rect inside `parent`.
  UiRect place(const UiRect& parent) const;
};

}  // namespace fl
