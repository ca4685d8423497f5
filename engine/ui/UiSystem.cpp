#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/PauseKey.h"
#include "engine/ui/RectTransform.h"

namespace fl {

// Anchors are fractions of the parent rect, and sizeDelta is added to the span between them. For a
// parent 100 wide at x 0, both anchors 0.5, sizeDelta 20, pivot 0.5 and anchoredPosition 10: x0 =
// x1 = 50, w = 20, px = 60, so the element runs from 50 to 70.
UiRect RectTransform::place(const UiRect& p) const {
  const float x0 = p.x + anchorMin.x * p.w, y0 = p.y + anchorMin.y * p.h;
  const float x1 = p.x + anchorMax.x * p.w, y1 = p.y + anchorMax.y * p.h;
  const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
  const float px = lerp(x0, x1, pivot.x) + anchoredPosition.x;
  const float py = lerp(y0, y1, pivot.y) + anchoredPosition.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

UiSystem::UiSystem(World& w) : world_(w) {}

void UiSystem::setScreenSize(int w, int h) {
  // At least one pixel each way keeps canvasScale() above zero, since other methods divide by it.
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
}

bool UiSystem::framed() const {
  return float(screenW_) > float(screenH_) * kWidestAspect;
}

float UiSystem::canvasPixelWidth() const {
  return framed() ? float(screenH_) * kWidestAspect : float(screenW_);
}

float UiSystem::canvasLeft() const {
  // Whole pixels, so the column's edges and every element on it stay sharp.
  return std::floor((float(screenW_) - canvasPixelWidth()) * 0.5f);
}

float UiSystem::canvasScale() const {
  // A framed column is laid out shorter than the reference height, so text
  // in a landscape window grows with the window rather than shrinking to a
  // phone's; every panel still fits that height.
  if (framed()) return screenH_ / kFramedHeight;
  return std::min(canvasPixelWidth() / kReferenceWidth, screenH_ / kReferenceHeight);
}

Vec2 UiSystem::canvasSize() const {
  const float s = canvasScale();
  return {canvasPixelWidth() / s, screenH_ / s};
}

UiRect UiSystem::canvasRect() const {
  const Vec2 s = canvasSize();
  return {0, 0, s.x, s.y};
}

Vec2 UiPlacement::toFrame(Vec2 c) const {
  auto inv = [](float v, float k, float o, float pivot) {
    // An axis scaled to about zero can't be inverted, so the pivot stands in for the lost
    // coordinate.
    return std::fabs(k) > 1e-12f ? (v - o) / k : pivot;
  };
  return {inv(c.x, scale.x, offset.x, pivot.x), inv(c.y, scale.y, offset.y, pivot.y)};
}

UiRect UiPlacement::onCanvas() const {
  const Vec2 a = toCanvas({rect.x, rect.y});
  return {a.x, a.y, rect.w * scale.x, rect.h * scale.y};
}

UiPlacement UiSystem::rootPlacement() const {
  const UiRect r = canvasRect();
  return {r, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, {1, 1}, {0, 0}};
}

UiPlacement UiSystem::placeChild(const UiPlacement& parent, const SceneObject& child) const {
  // A nested canvas starts again from the whole canvas, dropping its parent's rect and scale.
  if (child.getComponent<Canvas>()) return rootPlacement();
  UiPlacement p = parent;
  if (const auto* rt = child.getComponent<RectTransform>()) {
    p.rect = rt->place(parent.rect);
    p.pivot = {p.rect.x + rt->pivot.x * p.rect.w, p.rect.y + rt->pivot.y * p.rect.h};
  }
  // Scaling the frame about the pivot keeps the pivot where the parent's
  // frame put it: canvas = parent(pivot + s * (x - pivot)).
  const Vec3 ls = child.localScale();
  // The sign is dropped because a mirrored rect would get a negative size, which contains() can't
  // match.
  const Vec2 s{std::fabs(ls.x), std::fabs(ls.y)};
  p.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // With parent scale 1 and offset 0, pivot 100 and s 0.5, the offset is 50: x 100 stays at 50 +
  // 0.5 * 100 = 100, and x 80 moves to 90.
  p.offset = {parent.offset.x + parent.scale.x * p.pivot.x * (1 - s.x),
              parent.offset.y + parent.scale.y * p.pivot.y * (1 - s.y)};
  return p;
}

bool UiSystem::placementOf(const SceneObject& o, UiPlacement& out) const {
  if (o.getComponent<Canvas>()) {
    out = rootPlacement();
    return true;
  }
  const SceneObject* p = o.parent();
  UiPlacement parent;
  // Climbs to the nearest canvas, then places each level on the way back down. Without a canvas
  // above, it returns false and leaves out untouched.
  if (!p || !placementOf(*p, parent)) return false;
  out = placeChild(parent, o);
  return true;
}

UiRect UiSystem::rectOf(const SceneObject& o) const {
  UiPlacement p;
  return placementOf(o, p) ? p.onCanvas() : UiRect{};
}

CameraView UiSystem::cameraView() const {
  if (const Camera* c = Camera::main(world_)) return c->view(screenW_, screenH_);
  CameraView v;  // what the front end draws without a camera
  v.width = screenW_;
  v.height = screenH_;
  v.pixelsPerUnit = screenH_ / (2 * Camera{}.orthographicSize);
  return v;
}

Vec3 UiSystem::canvasToWorld(Vec2 c) const {
  const float s = canvasScale();
  const Vec2 w = cameraView().toWorld({canvasLeft() + c.x * s, screenH_ - c.y * s});
  const Camera* cam = Camera::main(world_);
  return {w.x, w.y, cam ? cam->object().position().z : 0.0f};
}

Vec2 UiSystem::worldToCanvas(Vec3 world) const {
  const float s = canvasScale();
  const Vec2 px = cameraView().toPixel(world.xy());
  return {(px.x - canvasLeft()) / s, (screenH_ - px.y) / s};
}

Vec3 UiSystem::worldPositionOf(const SceneObject& o) const {
  UiPlacement p;
  if (!placementOf(o, p)) return {};
  return canvasToWorld(p.toCanvas(p.pivot));
}

bool UiSystem::attachToCanvas(SceneObject& o, SceneObject& canvasParent) {
  UiPlacement parent;
  if (!placementOf(canvasParent, parent)) return false;
  // Worked out before setParent(), as the new parent may change the object's world position.
  const Vec2 target = parent.toFrame(worldToCanvas(o.position()));
  o.setParent(&canvasParent, false);
  auto* rt = o.getComponent<RectTransform>();
  if (!rt) rt = &o.addComponent<RectTransform>();
  // The element's own scale is about its pivot, so only the pivot's place in
  // the parent's frame matters.
  rt->anchoredPosition = {0, 0};
  // With a zero anchoredPosition this shows where the anchors alone put the pivot; the gap to the
  // target is the value needed. A pivot at 540 and a target at 600 give 60.
  const UiRect r = rt->place(parent.rect);
  rt->anchoredPosition = {target.x - (r.x + rt->pivot.x * r.w),
                          target.y - (r.y + rt->pivot.y * r.h)};
  return true;
}

bool UiSystem::detachToWorld(SceneObject& o, SceneObject* worldParent) {
  UiPlacement p;
  if (!placementOf(o, p)) return false;
  // Must come before setParent(), which takes the object away from the canvas its placement is
  // derived from.
  const Vec3 w = canvasToWorld(p.toCanvas(p.pivot));
  o.setParent(worldParent, false);
  o.setPosition({w.x, w.y, 0});
  return true;
}

SceneObject* UiSystem::canvasOf(const SceneObject& o) const {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->getComponent<Canvas>()) return const_cast<SceneObject*>(p);
  return nullptr;
}

namespace {

struct Hit {
  bool found = false;  // a control or a blocking image is under the point
  Button* button = nullptr;
};

// Depth-first pre-order is the draw order, so the last element hit is the one
// on top.
void walk(const UiSystem& ui, const SceneObject& o, const UiPlacement& parent, bool isRoot, Vec2 p,
          Hit& hit) {
  if (!o.activeInHierarchy()) return;
  const UiPlacement here = isRoot ? parent : ui.placeChild(parent, o);
  if (here.onCanvas().contains(p)) {
    auto* b = o.getComponent<Button>();
    // A button that is not interactable falls through to its image, so with raycastTarget on it
    // still blocks what lies beneath.
    if (b && b->interactable) {
      hit = {true, b};
    } else if (const auto* img = o.getComponent<Image>(); img && img->raycastTarget) {
      hit = {true, nullptr};
    }
  }
  // Children are tested even when the point is outside this element, since they may extend past
  // its rect.
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* c = o.child(i)) walk(ui, *c, here, false, p, hit);
}

}  // namespace

Button* UiSystem::hitTest(Vec2 canvasPoint) const {
  const UiPlacement root = rootPlacement();
  Hit best;
  int bestOrder = 0;
  // Creation order breaks ties in sortOrder, so ">=" lets a later canvas win.
  world_.forEachObject([&](const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto* canvas = o.getComponent<Canvas>();
    if (!canvas) return;
    // A canvas nested in another one is drawn, and hit, as part of it.
    if (o.parent() && canvasOf(*o.parent())) return;
    Hit h;
    walk(*this, o, root, true, canvasPoint, h);
    // Tests found, not button, so a blocking image on a higher canvas wins over a button below and
    // the result is null.
    if (h.found && (!best.found || canvas->sortOrder >= bestOrder)) {
      best = h;
      bestOrder = canvas->sortOrder;
    }
  });
  return best.button;
}

}  // namespace fl

namespace fl {

namespace {

// Depth-first pre-order is the draw order, so the last panel met is on top.
void findPanels(const SceneObject& o, FocusPanel*& top) {
  if (!o.activeInHierarchy()) return;
  if (auto* p = o.getComponent<FocusPanel>()) top = const_cast<FocusPanel*>(p);
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* c = o.child(i)) findPanels(*c, top);
}

bool insideAnyPanel(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->getComponent<FocusPanel>()) return true;
  return false;
}

bool inside(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

FocusPanel* UiSystem::topPanel() const {
  FocusPanel* best = nullptr;
  int bestOrder = 0;
  world_.forEachObject([&](const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto* canvas = o.getComponent<Canvas>();
    if (!canvas || (o.parent() && canvasOf(*o.parent()))) return;
    FocusPanel* top = nullptr;
    findPanels(o, top);
    if (top && (!best || canvas->sortOrder >= bestOrder)) {
      best = top;
      bestOrder = canvas->sortOrder;
    }
  });
  return best;
}

Button* UiSystem::pauseButton() const {
  const FocusPanel* panel = topPanel();
  Button* found = nullptr;
  world_.forEachObject([&](const SceneObject& o) {
    if (found || !o.activeInHierarchy() || !o.getComponent<PauseKey>()) return;
    auto* b = const_cast<Button*>(o.getComponent<Button>());
    if (!b || !b->interactable) return;
    if (panel ? inside(o, panel->object()) : !insideAnyPanel(o)) found = b;
  });
  return found;
}

}  // namespace fl
