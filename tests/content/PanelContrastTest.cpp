// Every label of the real content can be read against what is drawn behind
// it: its fill colour against the art under its middle (the panel, banner,
// button or bar it sits on, composited over the snow of the slope), at WCAG
// AA's 4.5:1, or 3:1 for large text (bold from 14 pt, 18.7 px, at the
// smallest phone screen). On art an outline does not count: on a light panel
// a white label with a thin dark rim is still white on white. A label with no
// art under it rides over the moving slope, which no single colour stands
// for; there its outline, when it has a solid one, is what frames each glyph
// and is what it is measured against.
#include <gtest/gtest.h>

#include <string>

#include "ArtFill.h"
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

using testing::ArtFill;
using testing::contrast;

constexpr Color kSnow{0xEE / 255.0f, 0xF4 / 255.0f, 0xFA / 255.0f, 1};
constexpr float kLargeBoldPx = 18.66f;
constexpr float kHaloWidth = 4;  // canvas units: a rim the eye sees as a frame

std::string pathOf(const SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

struct Background {
  Engine& engine;
  std::map<std::string, ArtFill> art;
  bool covered = false;

  const ArtFill& artOf(const std::string& sprite) {
    auto it = art.find(sprite);
    if (it == art.end())
      it = art.emplace(sprite, ArtFill::read(std::string(FROSTLINE_CONTENT_DIR) + "/art/" + sprite +
                                             ".svg"))
               .first;
    return it->second;
  }

  // Composites, depth-first in draw order, every image of `o`'s subtree drawn
  // before `label` that covers point p; true once the label is reached.
  bool paint(const SceneObject& o, const SceneObject& label, Vec2 p, Color& c) {
    if (&o == &label) return true;
    if (const auto* img = o.getComponent<Image>(); img && !img->sprite.empty()) {
      const UiRect r = engine.ui().rectOf(o);
      if (r.w > 0 && r.h > 0 && r.contains(p)) {
        float u = (p.x - r.x) / r.w, v = 1 - (p.y - r.y) / r.h;
        const ArtFill& a = artOf(img->sprite.name);
        if (img->preserveAspect) {
          // Fitted and centred: map into the art's own box.
          const float s = std::min(r.w / a.vbW, r.h / a.vbH);
          const float w = a.vbW * s, h = a.vbH * s;
          u = (p.x - (r.x + (r.w - w) / 2)) / w;
          v = 1 - (p.y - (r.y + (r.h - h) / 2)) / h;
        }
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
          const Color before = c;
          c = a.over(c, u, v, img->color);
          covered = covered || !(c == before);
        }
      }
    }
    for (std::size_t i = 0; i < o.children().size(); ++i)
      if (const SceneObject* ch = o.child(i))
        if (paint(*ch, label, p, c)) return true;
    return false;
  }

  Color behind(const SceneObject& label) {
    // The label's own group: the child of its canvas that holds it. Other
    // groups are other panels, shown one at a time.
    const SceneObject* group = &label;
    const SceneObject* canvas = engine.ui().canvasOf(label);
    while (group->parent() && group->parent() != canvas) group = group->parent();
    const UiRect r = engine.ui().rectOf(label);
    Color c = kSnow;
    covered = false;
    paint(*group, label, {r.x + r.w / 2, r.y + r.h / 2}, c);
    const auto* t = label.getComponent<Text>();
    if (!covered && t->outlineWidth() >= kHaloWidth && t->outlineColor().a == 1)
      return t->outlineColor();
    return c;
  }
};

TEST(PanelContrast, EveryLabelReadsAgainstWhatIsBehindIt) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  for (const char* scene : test::kPanelScenes) {
    SCOPED_TRACE(scene);
    Engine engine;
    const int screenH = 960;
    ASSERT_TRUE(test::openScene(engine, db, scene, 540, screenH));
    test::showPoppedPanels(engine);
    const float pxPerUnit = screenH / engine.ui().canvasRect().h;
    Background bg{engine, {}};
    int labels = 0;
    engine.forEachObject([&](const SceneObject& o) {
      const auto* t = o.getComponent<Text>();
      if (!t || t->text().empty() || !engine.ui().canvasOf(o) || t->color().a == 0) return;
      ++labels;
      const Color under = bg.behind(o);
      const float ratio = contrast(t->color(), under);
      const bool large = t->fontSize() * pxPerUnit >= kLargeBoldPx;
      EXPECT_GE(ratio, large ? 3.0f : 4.5f)
          << pathOf(o) << " \"" << t->text() << "\" (" << (large ? "large" : "small") << ") colour "
          << t->color().r << "," << t->color().g << "," << t->color().b << " on " << under.r << ","
          << under.g << "," << under.b;
    });
    EXPECT_GT(labels, 0);
  }
}

// The measure itself, on colours whose ratios are known.
TEST(PanelContrast, RatioMatchesKnownPairs) {
  EXPECT_NEAR(contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
  EXPECT_NEAR(contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 0.001f);
  // #767676 on white is the classic just-passing grey.
  const float g = 0x76 / 255.0f;
  EXPECT_NEAR(contrast({g, g, g, 1}, {1, 1, 1, 1}), 4.54f, 0.02f);
}

}  // namespace
}  // namespace fl
