#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace fl {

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
UiRect UiSystem::rectOf(const SceneObject&) const { return {}; }  // comes with RectTransform
Button* UiSystem::hitTest(Vec2) const { return nullptr; }

}  // namespace fl
