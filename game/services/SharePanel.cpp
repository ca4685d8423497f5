/*
 * Shows an incoming share request on an in-game panel and lets its buttons act on that request.
 * Waking registers a presenter callback with the platform's share sheet when that sheet is the
 * in-game kind; a request then arrives through the callback, is stored, fills the labels and opens
 * the panel. The button operations work from the stored request, not from what the labels show.
 */
#include "game/services/SharePanel.h"

#include <filesystem>

#include "engine/core/TypeBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"

namespace fl::game {

void SharePanel::reflect(TypeBuilder<SharePanel>& t) {
  t.field("panel", &SharePanel::panel)
      .field("picture", &SharePanel::picture)
      .field("subject", &SharePanel::subject)
      .field("text", &SharePanel::text)
      .op("CopyText", &SharePanel::CopyText)
      .op("OpenPicture", &SharePanel::OpenPicture)
      .op("Close", &SharePanel::Close);
}

void SharePanel::awake() {
  // The cast gives null for another kind of sheet, and then no presenter is set. The callback
  // captures `this`, so it has to be cleared before this object dies.
  registeredWith_ = dynamic_cast<InGameShareSheet*>(&Platform::current().shareSheet());
  if (registeredWith_)
    registeredWith_->setPresenter(this, [this](const ShareRequest& r) { Present(r); });
}

void SharePanel::onDestroy() {
  // The stored pointer is compared with the current sheet before it is used, so a sheet that has
  // since been replaced is never called.
  if (registeredWith_ && &Platform::current().shareSheet() == registeredWith_)
    registeredWith_->clearPresenter(this);
  registeredWith_ = nullptr;
}

void SharePanel::Present(const ShareRequest& r) {
  // Keeps a copy because the buttons are pressed later, when the caller's request may be gone.
  request_ = r;
  if (SceneObject* o = picture.get())
    if (auto* p = o->getComponent<Picture>()) p->setFile(r.file);
  if (SceneObject* o = subject.get())
    if (auto* t = o->getComponent<Text>()) t->setText(r.subject);
  if (SceneObject* o = text.get())
    if (auto* t = o->getComponent<Text>()) t->setText(r.text);
  // Comes last, so the panel opens with its contents already filled in.
  if (SceneObject* o = panel.get()) o->setActive(true);
}

void SharePanel::CopyText() {
  // The result is kept so that the trace records a failed copy as well, with ok false.
  const bool ok = Platform::current().setClipboardText(request_.text);
  engine().trace().emit("clipboard", [&](nlohmann::json& j) {
    j["text"] = request_.text;
    j["ok"] = ok;
  });
}

void SharePanel::OpenPicture() {
  if (request_.file.empty()) return;
  // Only the picture the platform wrote: whatever else a request names is
  // never handed to the system's opener.
  Platform::current().openPicture(request_.file);
}

void SharePanel::Close() {
  // The request stays stored; the next Present() overwrites it.
  if (SceneObject* o = panel.get()) o->setActive(false);
}

}  // namespace fl::game
