#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl {

UiRect RectTransform::place(const UiRect& p) const {
  const float x0 = p.x + anchorMin.x * p.w, y0 = p.y + anchorMin.y * p.h;
  const float x1 = p.x + anchorMax.x * p.w, y1 = p.y + anchorMax.y * p.h;
  const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
  const float px = lerp(x0, x1, pivot.x) + anchoredPosition.x;
  const float py = lerp(y0, y1, pivot.y) + anchoredPosition.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

UiSystem::UiSystem(Engine& e) : engine_(e) {}

void UiSystem::setScreenSize(int w, int h) {
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
}

float UiSystem::canvasScale() const {
  return std::min(screenW_ / kReferenceWidth, screenH_ / kReferenceHeight);
}

Vec2 UiSystem::canvasSize() const {
  const float s = canvasScale();
  return {screenW_ / s, screenH_ / s};
}

UiRect UiSystem::canvasRect() const {
  const Vec2 s = canvasSize();
  return {0, 0, s.x, s.y};
}

bool UiSystem::placeInCanvas(const SceneObject& o, UiRect& out) const {
  if (o.getComponent<Canvas>()) {
    out = canvasRect();
    return true;
  }
  const SceneObject* p = o.parent();
  if (!p || !placeInCanvas(*p, out)) return false;
  if (const auto* rt = o.getComponent<RectTransform>()) out = rt->place(out);
  return true;
}

UiRect UiSystem::rectOf(const SceneObject& o) const {
  UiRect r;
  return placeInCanvas(o, r) ? r : UiRect{};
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
void walk(const SceneObject& o, const UiRect& parentRect, bool isRoot, Vec2 p, Hit& hit) {
  if (!o.activeInHierarchy()) return;
  UiRect r = parentRect;
  if (!isRoot)
    if (const auto* rt = o.getComponent<RectTransform>()) r = rt->place(parentRect);
  if (r.contains(p)) {
    auto* b = o.getComponent<Button>();
    if (b && b->interactable) {
      hit = {true, b};
    } else if (const auto* img = o.getComponent<Image>(); img && img->raycastTarget) {
      hit = {true, nullptr};
    }
  }
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (const SceneObject* c = o.child(i)) walk(*c, r, false, p, hit);
}

}  // namespace

Button* UiSystem::hitTest(Vec2 canvasPoint) const {
  const UiRect root = canvasRect();
  Hit best;
  int bestOrder = 0;
  // Creation order breaks ties in sortOrder, so ">=" lets a later canvas win.
  engine_.forEachObject([&](const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto* canvas = o.getComponent<Canvas>();
    if (!canvas) return;
    // A canvas nested in another one is drawn, and hit, as part of it.
    if (o.parent() && canvasOf(*o.parent())) return;
    Hit h;
    walk(o, root, true, canvasPoint, h);
    if (h.found && (!best.found || canvas->sortOrder >= bestOrder)) {
      best = h;
      bestOrder = canvas->sortOrder;
    }
  });
  return best.button;
}

}  // namespace fl
