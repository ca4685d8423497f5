#pragma once
// A UI image: a sprite tinted by a colour, filling its RectTransform's rect
// (or fitted inside it keeping the sprite's aspect with preserveAspect). Data
// only: the front end draws it. With raycastTarget on, the image stops taps
// from reaching controls drawn beneath it (a modal panel's backdrop).
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

class Image final : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  bool preserveAspect = false;
  bool raycastTarget = false;

  static void reflect(TypeBuilder<Image>& t);
};

}  // namespace fl
