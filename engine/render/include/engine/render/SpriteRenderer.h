#pragma once
// Draws a sprite (an SVG of content/art/) at its object's world transform:
// position, rotation and scale, where a negative scale mirrors. The sprite is
// centred on the object. Its size in world units is the SVG's viewBox size
// divided by kPixelsPerUnit (a 100x100 viewBox is one unit square), so art is
// authored at one scale and objects scale it.
//
// Draw order: sortingLayer, then order, then creation order, lowest first.
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

class SpriteRenderer final : public Component {
 public:
  static constexpr float kPixelsPerUnit = 100;
  static void reflect(TypeBuilder<SpriteRenderer>& t);

  SpriteRenderer();

  SpriteRef sprite;
  Color color{1, 1, 1, 1};  ///< multiplies the art; alpha fades it
  int sortingLayer = 0;
  int order = 0;
  bool flipX = false;
  bool flipY = false;

  /// Ties in layer and order keep the order the renderers were made in.
  std::uint64_t creationIndex() const { return creation_; }

 private:
  std::uint64_t creation_;
};

}  // namespace fl
