#pragma once
// The UI canvas: a reference resolution of 1080x1920 scaled to the screen.
// Canvas units: origin at the bottom-left of the screen, y up. The canvas is
// as tall as needed to keep the reference scale fitting the screen, so a
// wider window gives a wider canvas. rectOf() places an element from its
// anchors and anchored position; hitTest() finds the topmost control.
#include "engine/core/Math.h"

namespace fl {

class Engine;
class SceneObject;
class Button;

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< bottom-left corner and size, canvas units
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class UiSystem {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  explicit UiSystem(Engine& e);
  /// Screen size in pixels (headless: the logical size, 540x960 by default).
  void setScreenSize(int w, int h);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  /// Canvas size in canvas units.
  Vec2 canvasSize() const;
  /// Pixels per canvas unit.
  float canvasScale() const;
  /// The whole canvas: (0, 0, canvasSize()).
  UiRect canvasRect() const;
  /// Where a UI element (an object with a RectTransform under a Canvas) lies;
  /// a Canvas itself covers canvasRect(). An empty rect for an object that is
  /// not under a canvas.
  UiRect rectOf(const SceneObject& o) const;
  /// The nearest Canvas at or above `o`, or null.
  SceneObject* canvasOf(const SceneObject& o) const;
  /// Topmost active, interactable button whose rect contains the point, in
  /// draw order: canvases by Canvas::sortOrder, then creation order; inside
  /// a canvas depth-first, parents under children, later siblings on top.
  /// Null when nothing is there, or when an Image with raycastTarget on is
  /// above every button there.
  Button* hitTest(Vec2 canvasPoint) const;

 private:
  bool placeInCanvas(const SceneObject& o, UiRect& out) const;

  Engine& engine_;
  int screenW_ = 540, screenH_ = 960;
};

}  // namespace fl
