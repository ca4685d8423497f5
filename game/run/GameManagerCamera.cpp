// The view follows the skier down, the distance ridden, and the screen fit.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameManager.h"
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
constexpr float kViewHalfWidth = GameManager::kStandardCamZoom * 9 / 16;

}  // namespace

float GameManager::fittedCamZoom(int width, int height) {
  if (width <= 0 || height <= 0) return kStandardCamZoom;
  const float aspect = float(width) / float(height);
  return std::max(kStandardCamZoom, kViewHalfWidth / aspect);
}

void GameManager::DistanceRecord() {
  if (auto* o = ch.get()) distance = Skier::kStartPoint.y - o->position().y;
}

void GameManager::CameraMove() {
  SceneObject* c = cam.get();
  SceneObject* x = camX.get();
  SceneObject* f = camfollow.get();
  if (!c || !x || !f) return;
  const Vec3 C = c->position();
  const Vec3 X = x->localPosition();
  const Vec3 F = f->position();
  // The view only ever goes down; while the follow point is level with it or
  // above, it holds still sideways too.
  if (C.y <= F.y) return;
  const float t = clamp01(smoothValue * engine().time().deltaTime);
  c->setPosition({C.x, C.y + (F.y - C.y) * t, C.z});
  const Skier* m = character();
  // Moving `cam` can move `camfollow` when the rig carries it, hence the re-read.
  const float nx = (m && m->eat) ? X.x + (f->position().x - X.x) * t : X.x * (1 - t);
  x->setLocalPosition({nx, X.y, X.z});
}

void GameManager::DeviceSet() {
  dinfo = Platform::current().deviceModel();
  const bool notched =
      std::find(kNotchedModels.begin(), kNotchedModels.end(), dinfo) != kNotchedModels.end();
  Vec2 barPos = kTopBarStandard;
  // The screen's shape sets the view; the notch list only adds its own
  // taller view where that is still the larger one.
  CamZoom = fittedCamZoom(Platform::current().screenWidth(), Platform::current().screenHeight());
  if (notched) {
    barPos = kTopBarNotched;
    CamZoom = std::max(CamZoom, kNotchedCamZoom);
    Platform::current().showStatusBar(kStatusBarStyle, kStatusBarAnimation);
  }
  moveRigMarkers(CamZoom - kStandardCamZoom);
  if (auto* o = topBar.get())
    if (auto* r = o->getComponent<RectTransform>()) r->anchoredPosition = barPos;
  if (auto* o = camera.get())
    if (auto* c = o->getComponent<Camera>()) c->orthographicSize = CamZoom;
}

void GameManager::moveRigMarkers(float extra) {
  SceneObject* rig = cam.get();
  SceneObject* view = camera.get();
  const float delta = extra - rigShift_;
  if (!rig || !view || delta == 0) return;
  rigShift_ = extra;
  // The spawn anchor, the removal lines and the sleigh's flight target sit
  // just beyond the view's top or bottom edge: a taller view takes them out
  // with its edges, or zombies would appear and vanish in plain sight.
  const float middle = view->position().y - rig->position().y;
  for (std::size_t i = 0; i < rig->children().size(); ++i) {
    SceneObject* o = rig->child(i);
    if (!o || o == camX.get() || o->isAncestorOf(*view)) continue;
    Vec3 p = o->localPosition();
    p.y += p.y > middle ? delta : -delta;
    o->setLocalPosition(p);
  }
}

}  // namespace fl::game
