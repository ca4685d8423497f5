#include "game/ui/SaveNotice.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"

namespace fl::game {

namespace {

// The labels under `o` say the first name a damaged file is kept under; when
// that was taken by an older copy, they say the name it went to instead.
void nameTheCopy(SceneObject& o, const std::string& kept) {
  static const std::string said = std::string(Settings::kFileName) + ".corrupt";
  if (auto* t = o.getComponent<Text>()) {
    const auto at = t->text().find(said);
    if (at != std::string::npos) {
      std::string text = t->text();
      text.replace(at, said.size(), kept);
      t->setText(std::move(text));
    }
  }
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (SceneObject* c = o.child(i)) nameTheCopy(*c, kept);
}

}  // namespace

void SaveNotice::reflect(TypeBuilder<SaveNotice>& t) {
  t.field("panel", &SaveNotice::panel).required().op("Close", &SaveNotice::Close);
}

void SaveNotice::start() {
  if (shown_ || engine().settings().keptAs().empty()) return;
  SceneObject* p = panel.get();
  if (!p) return;
  shown_ = true;
  showing_ = true;
  const std::string& kept = engine().settings().keptAs();
  nameTheCopy(*p, kept.substr(kept.find_last_of('/') + 1));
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
