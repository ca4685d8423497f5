#pragma once
// The UI canvas: a reference resolution of 1080x1920 scaled to the screen.
// Canvas units: origin at the bottom-left of the canvas, y up. The canvas is
// as tall as needed to keep the reference scale fitting the screen, so a
// wider screen gives a wider canvas, up to the widest portrait shape the
// layouts are made for (kWidestAspect, a tablet held upright). A screen wider
// than that (a desktop window, a monitor) frames the canvas: it covers a
// column of that shape in the middle of the screen, kFramedHeight canvas
// units tall, and the world the camera shows fills the screen on either
// side. rectOf() places an element from its anchors, anchored position and
// the scales above it; hitTest() finds the topmost control.
//
// The canvas follows the main camera: its plane sits at the camera and
// covers exactly what the camera shows, so it keeps its size and place on
// screen while the camera moves and zooms, and every canvas point has a world
// point behind it. That lets an object fly from the slope into the HUD (or
// back) without a jump: attachToCanvas() / detachToWorld().
#include "engine/core/Math.h"

namespace fl {

class World;
class SceneObject;
class Button;
class FocusPanel;
class PauseKey;
struct CameraView;

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< bottom-left corner and size, canvas units
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// An element's layout and the scale it is drawn at. `rect` is where its
/// anchors place it in its own frame, before any scale; the frame maps to
/// canvas units as canvas = frame * scale + offset. Each element's local
/// scale (absolute: a mirrored scale is not mirrored) multiplies the frame of
/// its ancestors about its own pivot, as Unity scales a RectTransform, so a
/// popping panel takes its text, icons and buttons with it.
struct UiPlacement {
  UiRect rect;
  Vec2 pivot;  ///< the element's pivot point, in its frame
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};

  Vec2 toCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  /// The inverse of toCanvas; a zero scale maps everything to the pivot.
  Vec2 toFrame(Vec2 canvasPoint) const;
  /// The rect as drawn and hit, in canvas units.
  UiRect onCanvas() const;
};

class UiSystem {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  /// Width over height of the widest screen the canvas covers whole.
  static constexpr float kWidestAspect = 3.0f / 4.0f;
  /// Canvas units from bottom to top of a framed column (a phone's canvas is
  /// at least kReferenceHeight tall).
  static constexpr float kFramedHeight = 1600;

  explicit UiSystem(World& w);
  /// Screen size in pixels (headless: the logical size, 540x960 by default).
  void setScreenSize(int w, int h);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  /// Canvas size in canvas units.
  Vec2 canvasSize() const;
  /// Pixels per canvas unit.
  float canvasScale() const;
  /// Whether the screen is wider than kWidestAspect, so the canvas covers
  /// only a column in its middle.
  bool framed() const;
  /// The pixel column the canvas covers: its left edge and width (the whole
  /// screen unless framed()).
  float canvasLeft() const;
  float canvasPixelWidth() const;
  /// The whole canvas: (0, 0, canvasSize()).
  UiRect canvasRect() const;
  /// Where a UI element (an object with a RectTransform under a Canvas) is
  /// drawn and takes taps, with the scales of it and its ancestors applied;
  /// a Canvas itself covers canvasRect(). An empty rect for an object that is
  /// not under a canvas.
  UiRect rectOf(const SceneObject& o) const;
  /// The element's full placement; false (and `out` untouched) when it is not
  /// under a canvas.
  bool placementOf(const SceneObject& o, UiPlacement& out) const;
  /// The placement of a canvas's tree root.
  UiPlacement rootPlacement() const;
  /// `child` placed inside its parent's placement. A Canvas starts a new
  /// tree (rootPlacement()); an object without a RectTransform passes the
  /// parent's rect on, its scale taken about the parent's pivot.
  UiPlacement placeChild(const UiPlacement& parent, const SceneObject& child) const;

  /// The world point behind a canvas point, on the canvas plane (the main
  /// camera's z). Without a camera, a default one (size 5) at the origin.
  Vec3 canvasToWorld(Vec2 canvasPoint) const;
  /// The canvas point in front of a world point (its z is ignored: the view
  /// is orthographic).
  Vec2 worldToCanvas(Vec3 world) const;
  /// Where a UI element's pivot is in the world right now; the origin for an
  /// object not under a canvas.
  Vec3 worldPositionOf(const SceneObject& uiElement) const;
  /// Moves a world object under `canvasParent` (a canvas or an element of
  /// one), giving it a RectTransform if it has none, and sets its anchored
  /// position so its pivot shows where its world position did. Its anchors,
  /// size and local scale are kept. False, and nothing changes, when
  /// `canvasParent` is not under a canvas.
  bool attachToCanvas(SceneObject& o, SceneObject& canvasParent);
  /// Moves a UI element into the world under `worldParent` (null: top
  /// level), at the world point its pivot shows, on the z = 0 plane the
  /// slope lives on. It keeps its RectTransform, which is inert outside a
  /// canvas, so it can come back with the same anchors. False, and nothing
  /// changes, when `o` is not under a canvas.
  bool detachToWorld(SceneObject& o, SceneObject* worldParent);
  /// The nearest Canvas at or above `o`, or null.
  SceneObject* canvasOf(const SceneObject& o) const;
  /// Topmost active, interactable button whose rect contains the point, in
  /// draw order: canvases by Canvas::sortOrder, then creation order; inside
  /// a canvas depth-first, parents under children, later siblings on top.
  /// Null when nothing is there, or when an Image with raycastTarget on is
  /// above every button there.
  Button* hitTest(Vec2 canvasPoint) const;
  /// The active FocusPanel drawn on top of every other (the same order as
  /// hitTest), which the keys work; null when no panel is up.
  FocusPanel* topPanel() const;
  /// The button the pause key presses now: an active, interactable button
  /// with a PauseKey inside topPanel(), or outside every panel when none is
  /// up; null when there is none.
  Button* pauseButton() const;

 private:
  // The main camera's view of this screen.
  CameraView cameraView() const;

  World& world_;
  int screenW_ = 540, screenH_ = 960;
};

}  // namespace fl
