/*
 * Guards a wipe of the player's progress behind a question panel. Ask and No only show and hide
 * that panel; Yes checks that it is really up, writes the defaults, and then reports, closes and
 * moves on, in that order.
 */
#include "game/ui/ResetProgress.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/StoredKeys.h"

namespace fl::game {

void ResetProgress::reflect(TypeBuilder<ResetProgress>& t) {
  t.field("panel", &ResetProgress::panel)
      .required()
      .field("then", &ResetProgress::then)
      .field("doneLabel", &ResetProgress::doneLabel)
      .field("doneText", &ResetProgress::doneText)
      .op("Ask", &ResetProgress::Ask)
      .op("Yes", &ResetProgress::Yes)
      .op("No", &ResetProgress::No);
}

void ResetProgress::Ask() {
  if (auto* o = panel.get()) o->setActive(true);
}

void ResetProgress::No() {
  if (auto* o = panel.get()) o->setActive(false);
}

void ResetProgress::Yes() {
  // Only a press on the question's own button resets.
  SceneObject* question = panel.get();
  // A panel under a switched-off parent counts as closed too. The first Yes hides the question, so
  // a second one stops here.
  if (!question || !question->activeInHierarchy()) return;
  {
    // One write: a kill leaves the old progress or the new, never a mix.
    Settings& s = engine().settings();
    Settings::Batch batch(s);
    for (const StoredKey& k : stored::kProgress) s.setInt(k.name, k.defaultValue);
  }
  engine().trace().emit("progress", [](nlohmann::json& j) { j["op"] = "reset"; });
  question->setActive(false);
  if (auto* o = doneLabel.get())
    if (auto* t = o->getComponent<Text>()) t->setText(doneText);
  // A failed load is only logged: by now the reset is stored and the question closed.
  if (!then.empty() && !engine().scenes().load(then))
    engine().log("no scene \"" + then + "\" to go to after the reset");
}

}  // namespace fl::game
