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

// Kept by the world for the whole session: the player hears of the problem
// once, however often the splash comes back.
struct Told {
  bool shown = false;
};

}  // namespace

void SaveNotice::reflect(TypeBuilder<SaveNotice>& t) {
  t.field("panel", &SaveNotice::panel)
      .required()
      .field("title", &SaveNotice::title)
      .field("text", &SaveNotice::text)
      .field("unreadableTitle", &SaveNotice::unreadableTitle)
      .field("unreadableText", &SaveNotice::unreadableText)
      .field("inUseTitle", &SaveNotice::inUseTitle)
      .field("inUseText", &SaveNotice::inUseText)
      .op("Close", &SaveNotice::Close);
}

void SaveNotice::start() {
  const Settings& settings = engine().settings();
  const SaveProblem problem = settings.problem();
  if (problem == SaveProblem::None) return;
  bool& shown = world().session<Told>().shown;
  if (shown) return;
  SceneObject* p = panel.get();
  if (!p) return;
  if (problem == SaveProblem::KeptAside) {
    const std::string& kept = settings.keptAs();
    nameTheCopy(*p, kept.substr(kept.find_last_of('/') + 1));
  } else {
    const bool inUse = problem == SaveProblem::InUse;
    const std::string& heading = inUse ? inUseTitle : unreadableTitle;
    const std::string& words = inUse ? inUseText : unreadableText;
    SceneObject* label = text.get();
    // Without its words the panel would tell of a file kept aside.
    if (words.empty() || !label || !label->getComponent<Text>()) return;
    label->getComponent<Text>()->setText(words);
    if (SceneObject* t = title.get(); t && t->getComponent<Text>() && !heading.empty())
      t->getComponent<Text>()->setText(heading);
  }
  shown = true;
  showing_ = true;
  p->setActive(true);
  engine().holdTime(this);
  engine().trace().emit("notice", [&](nlohmann::json& j) {
    j["what"] = "settings";
    if (problem == SaveProblem::KeptAside) {
      j["kept"] = settings.keptAs();
    } else {
      j["problem"] = problem == SaveProblem::InUse ? "in use" : "unreadable";
      j["file"] = settings.filePath();
    }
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
