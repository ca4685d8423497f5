#pragma once
// The content's scenes that carry panels, the screen shapes the game is
// checked at, and a fresh engine opened on one of them: shared by the
// content checks that walk every panel (layout, label fit, contrast, sounds).
#include <array>
#include <utility>

#include "engine/content/ContentDB.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace fl::test {

inline constexpr std::array<const char*, 5> kPanelScenes{"start", "opening", "ending", "game",
                                                         "adcard"};
inline constexpr std::array<std::pair<int, int>, 4> kScreenShapes{
    {{540, 960}, {720, 1560}, {1080, 1920}, {1600, 900}}};

/// Quiet, on `db`'s content, at `width`×`height` (0: the engine's default),
/// with `scene` loaded; false when it would not load.
inline bool openScene(Engine& engine, ContentDB& db, const char* scene, int width = 0,
                      int height = 0) {
  engine.setLogToStderr(false);
  engine.setContent(&db);
  if (width > 0 && height > 0) engine.ui().setScreenSize(width, height);
  return engine.scenes().loadNow(scene);
}

/// A panel that pops in from nothing rests at scale 0 until it is shown; the
/// checks measure it at the full size it pops to.
inline void showPoppedPanels(Engine& engine) {
  engine.forEachObject([&](SceneObject& o) {
    const Vec3 k = o.localScale();
    if (engine.ui().canvasOf(o) && (k.x == 0 || k.y == 0)) o.setLocalScale({1, 1, 1});
  });
}

}  // namespace fl::test
