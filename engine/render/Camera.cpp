/*
 * Picks the camera that draws and maps world units to pixels for a given screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/World.h"

namespace fl {

CameraView Camera::view(int w, int h) const {
  CameraView v;
  v.width = std::max(1, w);
  v.height = std::max(1, h);
  const float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  // Size 5 on a 720-pixel-high screen gives 720 / 10 = 72 pixels per unit.
  v.pixelsPerUnit = v.height / (2 * size);
  v.center = object().position().xy();
  return v;
}

Camera* Camera::main(const World& w) {
  Camera* found = nullptr;
  w.forEachObject([&](SceneObject& o) {
    if (found || !o.activeInHierarchy()) return;
    found = o.getComponent<Camera>();
  });
  return found;
}

}  // namespace fl
