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
  registeredWith_ = dynamic_cast<InGameShareSheet*>(&Platform::current().shareSheet());
  if (registeredWith_)
    registeredWith_->setPresenter(this, [this](const ShareRequest& r) { Present(r); });
}

void SharePanel::onDestroy() {
  if (registeredWith_ && &Platform::current().shareSheet() == registeredWith_)
    registeredWith_->clearPresenter(this);
  registeredWith_ = nullptr;
}

void SharePanel::Present(const ShareRequest& r) {
  request_ = r;
  if (SceneObject* o = picture.get())
    if (auto* p = o->getComponent<Picture>()) p->setFile(r.file);
  if (SceneObject* o = subject.get())
    if (auto* t = o->getComponent<Text>()) t->setText(r.subject);
  if (SceneObject* o = text.get())
    if (auto* t = o->getComponent<Text>()) t->setText(r.text);
  if (SceneObject* o = panel.get()) o->setActive(true);
}

void SharePanel::CopyText() {
  const bool ok = Platform::current().setClipboardText(request_.text);
  engine().trace().emit("clipboard", [&](nlohmann::json& j) {
    j["text"] = request_.text;
    j["ok"] = ok;
  });
}

void SharePanel::OpenPicture() {
  if (request_.file.empty()) return;
  Platform::current().openUrl(fileUrl(request_.file));
}

void SharePanel::Close() {
  if (SceneObject* o = panel.get()) o->setActive(false);
}

std::string SharePanel::fileUrl(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).string();
  if (ec) abs = path;
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char ch : abs) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace fl::game
