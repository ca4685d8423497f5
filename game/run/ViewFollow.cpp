#include "game/run/ViewFollow.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/RunContext.h"
#include "game/skier/Skier.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {

// Notched phones: a taller view and the top bar pushed below the notch.
constexpr std::array<std::string_view, 8> kNotchedModels{
    "iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,6",
    "iPhone11,8", "iPhone12,1", "iPhone12,3", "iPhone12,5",
};
// The status bar those phones show over the notch, as their status-bar
// service numbers its styles and animations.
constexpr int kStatusBarStyle = 1;
constexpr int kStatusBarAnimation = 2;
// The top bar's anchored position: below the screen's top edge, and on
// notched phones below the notch too.
constexpr Vec2 kTopBarStandard{0, -50};
constexpr Vec2 kTopBarNotched{0, -135};
// The standard view's half-width at the usual 9:16 screen: the whole track
// (half-width 8.6) with room for the skier's turn at either edge. A taller
// screen gets the same width and shows more of the slope instead.
constexpr float kViewHalfWidth = view_size::kStandard * 9 / 16;
// Where every set-up puts the camera rig's root.
constexpr Vec3 kRigStart{0, -5.5f, -50};

}  // namespace

float ViewFollow::fittedSize(int width, int height) {
  if (width <= 0 || height <= 0) return view_size::kStandard;
  const float aspect = float(width) / float(height);
  return std::max(view_size::kStandard, kViewHalfWidth / aspect);
}

void ViewFollow::recordDistance() {
  if (auto* o = o_.skier.get()) run_.distance = Skier::kStartPoint.y - o->position().y;
}

void ViewFollow::follow() {
  SceneObject* c = o_.rig.get();
  SceneObject* x = o_.sideways.get();
  SceneObject* f = o_.follow.get();
  if (!c || !x || !f) return;
  const Vec3 C = c->position();
  const Vec3 X = x->localPosition();
  const Vec3 F = f->position();
  // The view only ever goes down; while the follow point is level with it or
  // above, it holds still sideways too.
  if (C.y <= F.y) return;
  const float t = clamp01(rate_ * engine_.time().deltaTime);
  c->setPosition({C.x, C.y + (F.y - C.y) * t, C.z});
  const SceneObject* skier = o_.skier.get();
  const Skier* m = skier ? skier->getComponent<Skier>() : nullptr;
  // Moving `cam` can move `camfollow` when the rig carries it, hence the re-read.
  const float nx = (m && m->held) ? X.x + (f->position().x - X.x) * t : X.x * (1 - t);
  x->setLocalPosition({nx, X.y, X.z});
}

void ViewFollow::fit() {
  model_ = Platform::current().deviceModel();
  const bool notched =
      std::find(kNotchedModels.begin(), kNotchedModels.end(), model_) != kNotchedModels.end();
  Vec2 barPos = kTopBarStandard;
  // The screen's shape sets the view; the notch list only adds its own
  // taller view where that is still the larger one.
  size_ = fittedSize(Platform::current().screenWidth(), Platform::current().screenHeight());
  if (notched) {
    barPos = kTopBarNotched;
    size_ = std::max(size_, view_size::kNotched);
    Platform::current().showStatusBar(kStatusBarStyle, kStatusBarAnimation);
  }
  moveRigMarkers(size_ - view_size::kStandard);
  if (auto* o = o_.topBar.get())
    if (auto* r = o->getComponent<RectTransform>()) r->anchoredPosition = barPos;
  if (auto* o = o_.camera.get())
    if (auto* c = o->getComponent<Camera>()) c->orthographicSize = size_;
}

void ViewFollow::placeAtStart() {
  if (auto* o = o_.rig.get()) o->setPosition(kRigStart);
  if (auto* o = o_.sideways.get()) o->setLocalPosition({0, 0, 0});
  if (auto* o = o_.camera.get())
    if (auto* c = o->getComponent<Camera>()) c->orthographicSize = size_;
}

void ViewFollow::moveRigMarkers(float extra) {
  SceneObject* rig = o_.rig.get();
  SceneObject* view = o_.camera.get();
  const float delta = extra - rigShift_;
  if (!rig || !view || delta == 0) return;
  rigShift_ = extra;
  // The spawn anchor, the removal lines and the sleigh's flight target sit
  // just beyond the view's top or bottom edge: a taller view takes them out
  // with its edges, or zombies would appear and vanish in plain sight.
  const float middle = view->position().y - rig->position().y;
  for (std::size_t i = 0; i < rig->children().size(); ++i) {
    SceneObject* o = rig->child(i);
    if (!o || o == o_.sideways.get() || o->isAncestorOf(*view)) continue;
    Vec3 p = o->localPosition();
    p.y += p.y > middle ? delta : -delta;
    o->setLocalPosition(p);
  }
}

}  // namespace fl::game
