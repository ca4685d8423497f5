#include "game/ui/SaveNotice.h"

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"

namespace fl::game {

void SaveNotice::reflect(TypeBuilder<SaveNotice>& t) {
  t.field("panel", &SaveNotice::panel).required().op("Close", &SaveNotice::Close);
}

void SaveNotice::start() {
  if (shown_ || engine().settings().keptAs().empty()) return;
  SceneObject* p = panel.get();
  if (!p) return;
  shown_ = true;
  showing_ = true;
  p->setActive(true);
  engine().holdTime(this);
  engine().trace().emit("notice", [&](nlohmann::json& j) {
    j["what"] = "settings";
    j["kept"] = engine().settings().keptAs();
  });
}

void SaveNotice::Close() {
  if (!showing_) return;
  showing_ = false;
  if (SceneObject* p = panel.get()) p->setActive(false);
  engine().releaseTime(this);
}

void SaveNotice::onDisable() {
  // A scene unloaded under the notice must not leave game time held.
  if (showing_) engine().releaseTime(this);
  showing_ = false;
}

}  // namespace fl::game
