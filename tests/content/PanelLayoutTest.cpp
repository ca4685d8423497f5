// Every label of the real content sits inside what frames it, with room to
// spare: inside its panel (an image of the panel art) with a margin, or on
// the screen, at a phone's sizes and in a wide window. A label is drawn no
// bigger than its rect, so this keeps every text off its panel's border.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "tests/support/ContentScenes.h"

namespace fl {
namespace {

constexpr float kPanelMargin = 40;  // canvas units; the panel art's border is about 20

const SceneObject* panelOf(const SceneObject& o) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (const auto* img = p->getComponent<Image>(); img && img->sprite.name == "ui_panel") return p;
  return nullptr;
}

std::string pathOf(const SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

TEST(PanelLayout, EveryLabelFitsItsPanelWithAMarginAtEverySize) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  for (const char* scene : {"start", "opening", "ending", "game"}) {
    for (const auto& [w, h] : {std::pair{540, 960}, {1080, 1920}, {1600, 900}}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Engine engine;
      ASSERT_TRUE(test::openScene(engine, db, scene, w, h));
      test::showPoppedPanels(engine);
      const UiRect screen = engine.ui().canvasRect();
      int labels = 0;
      engine.forEachObject([&](const SceneObject& o) {
        const auto* t = o.getComponent<Text>();
        if (!t || !engine.ui().canvasOf(o)) return;
        ++labels;
        const UiRect r = engine.ui().rectOf(o);
        const SceneObject* panel = panelOf(o);
        const UiRect f = panel ? engine.ui().rectOf(*panel) : screen;
        const float m = panel ? kPanelMargin : 0;
        EXPECT_TRUE(r.x >= f.x + m && r.x + r.w <= f.x + f.w - m && r.y >= f.y &&
                    r.y + r.h <= f.y + f.h)
            << pathOf(o) << " \"" << t->text() << "\": " << r.x << ".." << r.x + r.w << " x " << r.y
            << ".." << r.y + r.h << " in " << f.x << ".." << f.x + f.w << " x " << f.y << ".."
            << f.y + f.h;
      });
      EXPECT_GT(labels, 0);
    }
  }
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// One layout for every panel: a panel's title sits in its banner (its middle
// near the banner's, its box inside it) and every button lies wholly inside
// the panel, off its border. A title is the label of a panel named for it; a
// panel with one has a banner, a panel without one has none.
TEST(PanelLayout, TitlesSitInTheBannerAndButtonsInsideThePanel) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  for (const char* scene : test::kPanelScenes) {
    for (const auto& [w, h] : test::kScreenShapes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Engine engine;
      ASSERT_TRUE(test::openScene(engine, db, scene, w, h));
      test::showPoppedPanels(engine);
      engine.forEachObject([&](const SceneObject& o) {
        const SceneObject* panel = panelOf(o);
        if (!panel || !engine.ui().canvasOf(o)) return;
        const UiRect p = engine.ui().rectOf(*panel);
        const UiRect r = engine.ui().rectOf(o);
        const auto* img = o.getComponent<Image>();
        if (img && img->sprite.name == "ui_button" && o.parent() == panel) {
          constexpr float kBorder = 6 / 300.0f;
          EXPECT_TRUE(r.x >= p.x && r.x + r.w <= p.x + p.w && r.y >= p.y + kBorder * p.h &&
                      r.y + r.h <= p.y + p.h)
              << pathOf(o) << ": " << r.x << ".." << r.x + r.w << " x " << r.y << ".." << r.y + r.h
              << " leaves " << p.x << ".." << p.x + p.w << " x " << p.y << ".." << p.y + p.h;
        }
        const auto* t = o.getComponent<Text>();
        const bool title = o.name().find("Title") != std::string::npos || o.name() == "Brand";
        if (!t || !title || o.parent() != panel) return;
        const SceneObject* banner = nullptr;
        for (std::size_t i = 0; i < panel->children().size(); ++i)
          if (const SceneObject* c = panel->child(i); c && c->name() == "Banner") banner = c;
        ASSERT_TRUE(banner) << pathOf(o) << " has no banner";
        const UiRect b = engine.ui().rectOf(*banner);
        const float cy = r.y + r.h / 2, bannerMiddle = b.y + b.h / 2;
        EXPECT_TRUE(std::abs(cy - bannerMiddle) <= b.h / 8 && r.y >= b.y &&
                    r.y + r.h <= b.y + b.h && r.x >= b.x && r.x + r.w <= b.x + b.w)
            << pathOf(o) << " \"" << t->text() << "\": " << r.x << ".." << r.x + r.w << " x " << r.y
            << ".." << r.y + r.h << "; banner " << b.x << ".." << b.x + b.w << " x " << b.y << ".."
            << b.y + b.h;
      });
    }
  }
}

}  // namespace
}  // namespace fl
