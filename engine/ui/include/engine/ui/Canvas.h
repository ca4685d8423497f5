#pragma once
// Marks the root of a UI tree. Its descendants with a RectTransform are laid
// out against the canvas rect (0, 0, UiSystem::canvasSize()) in canvas units;
// a plain object between them (no RectTransform) passes its parent's rect on
// unchanged, so content can group elements without placing the group.
//
// Canvases draw, and take taps, in order of sortOrder and then creation
// order: the higher (or later) one is on top.
#include "engine/core/Component.h"

namespace fl {

template <class T>
class TypeBuilder;

class Canvas final : public Component {
 public:
  int sortOrder = 0;

  static void reflect(TypeBuilder<Canvas>& t);
};

}  // namespace fl
