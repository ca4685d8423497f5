// Every button of the real content is heard when pressed: one of its actions
// plays a press sound, through the scene's sound player or a source of its
// own, with a clip that exists. A cancel button (one the back key presses)
// makes the low "down" press, so backing out always sounds the same. The
// slope's tap area is the one exception: its press is the skier's turn,
// which has a sound of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentDB.h"
#include "engine/content/EngineTypes.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/ui/BackKey.h"
#include "game/ui/SoundEffects.h"
#include "tests/support/ContentScenes.h"

namespace fl {
namespace {

std::string pathOf(const SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The clip an action plays, or an empty name when it plays none.
std::string pressClip(const ButtonAction& a, const SceneObject& button) {
  if (a.kind != ButtonAction::Kind::Call) return {};
  const SceneObject* t = a.self ? &button : a.target.get();
  if (!t) return {};
  if (const auto* se = t->getComponent<game::SoundEffects>()) {
    if (a.op == "PlayButtonSE") return se->buttonPush.name;
    if (a.op == "PlayBottonDownSE") return se->buttonPress.name;
    if (a.op == "PlayButtonOptionDownSE") return se->optionPress.name;
  }
  if (const auto* src = t->getComponent<AudioSource>(); src && a.op == "PlaySound")
    return src->clip.name;
  return {};
}

TEST(ButtonSounds, EveryButtonPlaysItsPressSound) {
  registerEngineTypes();
  game::registerGameTypes();
  ContentDB db;
  ASSERT_NO_THROW(db.load(FROSTLINE_CONTENT_DIR));
  for (const char* scene : test::kPanelScenes) {
    SCOPED_TRACE(scene);
    Engine engine;
    ASSERT_TRUE(test::openScene(engine, db, scene));
    std::set<const SceneObject*> cancels;
    engine.forEachObject([&](const SceneObject& o) {
      if (const auto* back = o.getComponent<game::BackKey>())
        for (const ObjectRef& r : back->closes)
          if (const SceneObject* c = r.get()) cancels.insert(c);
    });
    int buttons = 0;
    engine.forEachObject([&](const SceneObject& o) {
      const auto* b = o.getComponent<Button>();
      if (!b || o.name() == "TapArea") return;
      ++buttons;
      std::string clip;
      for (const ButtonAction& a : b->onClick)
        if (clip.empty()) clip = pressClip(a, o);
      EXPECT_FALSE(clip.empty()) << pathOf(o) << " is pressed in silence";
      if (!clip.empty()) {
        EXPECT_TRUE(db.hasSound(clip)) << pathOf(o) << ": no sound " << clip;
      }
      if (cancels.count(&o)) {
        EXPECT_EQ(clip, "buttondown") << pathOf(o) << " backs out";
      }
    });
    EXPECT_GT(buttons, 0);
  }
}

}  // namespace
}  // namespace fl
