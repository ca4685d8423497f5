#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/ui/HideUnderPanels.h"

namespace fl::game {
namespace {

// The bar over the skier goes while a panel is up and comes back at its own
// scale when it goes; switched off under a panel, it wakes at its size.
TEST(HideUnderPanels, TheBarHidesWhileAPanelIsUp) {
  registerGameTypes();
  Engine engine;
  engine.setLogToStderr(false);
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& panel = engine.createObject("panel");
  panel.addComponent<RectTransform>();
  panel.addComponent<FocusPanel>();
  panel.setParent(&canvas);
  panel.setActive(false);
  SceneObject& bar = engine.createObject("barmove");
  bar.setLocalScale({2, 2, 1});
  auto& hide = bar.addComponent<HideUnderPanels>();
  const auto step = [&] { engine.step(1.0f / 60); };
  step();
  EXPECT_EQ(bar.localScale(), (Vec3{2, 2, 1}));
  panel.setActive(true);
  step();
  EXPECT_TRUE(hide.hidden());
  EXPECT_EQ(bar.localScale(), (Vec3{0, 0, 0}));
  panel.setActive(false);
  step();
  EXPECT_EQ(bar.localScale(), (Vec3{2, 2, 1}));
  panel.setActive(true);
  step();
  bar.setActive(false);
  EXPECT_EQ(bar.localScale(), (Vec3{2, 2, 1})) << "never left at no size";
}

}  // namespace
}  // namespace fl::game
