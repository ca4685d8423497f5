/*
 * Holds the name of the scene to leave for between Ask() and the answer: Yes() uses it up, No()
 * forgets it.
 */
#include "game/ui/LeaveConfirm.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace fl::game {

void LeaveConfirm::reflect(TypeBuilder<LeaveConfirm>& t) {
  t.field("panel", &LeaveConfirm::panel)
      .required()
      .op("Ask", &LeaveConfirm::Ask)
      .op("Yes", &LeaveConfirm::Yes)
      .op("No", &LeaveConfirm::No);
}

void LeaveConfirm::Ask(const std::string& scene) {
  scene_ = scene;
  if (auto* o = panel.get()) o->setActive(true);
}

void LeaveConfirm::Yes() {
  if (scene_.empty()) return;
  // Copied before clearing because load() and the log still need the name; a second Yes() then
  // finds nothing asked for.
  const std::string to = scene_;
  scene_.clear();
  if (!engine().scenes().load(to)) engine().log("no scene \"" + to + "\" to leave to");
}

void LeaveConfirm::No() {
  scene_.clear();
  if (auto* o = panel.get()) o->setActive(false);
}

}  // namespace fl::game
