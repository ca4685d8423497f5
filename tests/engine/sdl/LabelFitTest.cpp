// Every label of the real content fits its box at its own font size, at every
// screen shape the game supports: a label the drawer would have to shrink to
// fit has overflowed what its designer planned, and sits smaller than its
// neighbours. Measured with the game's own font and text drawing: a label's
// natural size (drawn without a box, wrapped at its width when it wraps)
// against its box in pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/TextCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "tests/support/ContentScenes.h"

namespace fl {
namespace {

// Hinting makes glyphs a pixel wider here and there; a label this much over
// its box is drawn all but at its own size.
constexpr float kSlack = 1.04f;

std::string pathOf(const SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

TEST(LabelFit, EveryLabelFitsItsBoxAtItsOwnSizeOnEveryScreen) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  TextCache text(nullptr, FROSTLINE_FONT_FILE, true);
  ASSERT_TRUE(text.ok()) << text.error();
  for (const char* scene : test::kPanelScenes) {
    for (const auto& [w, h] : test::kScreenShapes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Engine engine;
      ASSERT_TRUE(test::openScene(engine, db, scene, w, h));
      test::showPoppedPanels(engine);
      const float scale = h / engine.ui().canvasRect().h;
      int labels = 0;
      engine.forEachObject([&](const SceneObject& o) {
        const auto* t = o.getComponent<Text>();
        if (!t || t->text().empty() || !engine.ui().canvasOf(o)) return;
        // Measured unscaled by any pop in progress: the box, as the drawer
        // fits it, is the element's rect before its own scale.
        const UiRect r = engine.ui().rectOf(o);
        const Vec3 k = o.localScale();
        const float boxW = r.w * scale / std::abs(k.x), boxH = r.h * scale / std::abs(k.y);
        ++labels;
        const TextCache::Texture* tex = text.get(*t, o.id(), scale, t->wrap() ? boxW : 0, 0);
        ASSERT_TRUE(tex) << pathOf(o);
        EXPECT_TRUE(tex->width <= boxW * kSlack && tex->height <= boxH * kSlack)
            << pathOf(o) << " \"" << t->text() << "\" needs " << tex->width << "x" << tex->height
            << " px in a box of " << boxW << "x" << boxH;
      });
      EXPECT_GT(labels, 0);
    }
  }
}

}  // namespace
}  // namespace fl
