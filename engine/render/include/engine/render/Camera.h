#pragma once
// The orthographic camera. The object's world position is the centre of the
// view; orthographicSize is half the visible height in world units, and the
// visible width follows the screen's aspect, so a wider screen shows more of
// the slope rather than a squashed one. The first active Camera (in creation
// order) is the one that draws.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

template <class T>
class TypeBuilder;

/// World <-> pixel mapping of one camera on one screen. Pixels: origin at the
/// top-left, y down (the way the screen and screenshots count).
struct CameraView {
  Vec2 center;              ///< world point at the middle of the screen
  float pixelsPerUnit = 1;  ///< screen pixels per world unit
  int width = 1, height = 1;

  Vec2 toPixel(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
            height * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  Vec2 toWorld(Vec2 pixel) const {
    return {center.x + (pixel.x - width * 0.5f) / pixelsPerUnit,
            center.y + (height * 0.5f - pixel.y) / pixelsPerUnit};
  }
  /// Visible world rectangle: bottom-left corner and size.
  Vec2 worldMin() const { return toWorld({0, float(height)}); }
  Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class Camera final : public Component {
 public:
  static void reflect(TypeBuilder<Camera>& t);

  float orthographicSize = 5;
  /// Drawn behind everything, tiled in world space so it scrolls with the
  /// camera; empty draws only the clear colour.
  SpriteRef background;
  /// Scenery at the sides of the play area, drawn over the background and
  /// under every sprite, tiled down the world so it scrolls with the camera:
  /// one column of `sides` from world x = sidesFrom outward (its left edge
  /// inward), mirrored at -sidesFrom; then `beyond` tiled on outward to the
  /// view's edges. sidesFrom 0 draws neither.
  SpriteRef sides;
  SpriteRef beyond;
  float sidesFrom = 0;
  Color clearColor{0.93f, 0.96f, 1.0f, 1};

  /// The view of this camera on a screen of w x h pixels.
  CameraView view(int w, int h) const;
  /// The first active Camera, or null.
  static Camera* main(const World& w);
};

}  // namespace fl
