#pragma once
// The desktop's share sheet, drawn in the game: the shared picture as a
// thumbnail, the subject and the text, and three buttons — "Copy text" (the
// clipboard), "Open picture" (the system's viewer, through the platform's
// link opener) and "Close". It presents for the in-game share sheet from the
// moment it wakes until it is destroyed; with another kind of sheet installed
// (a phone's own) it stays out of the way.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "platform/ShareSheet.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class SharePanel : public Behaviour {
 public:
  static void reflect(TypeBuilder<SharePanel>& t);

  /// The panel (inactive until a request comes) and what it fills.
  ObjectRef panel, picture, subject, text;

  void awake() override;
  void onDestroy() override;

  void Present(const ShareRequest& r);
  void CopyText();
  void OpenPicture();
  void Close();

  const ShareRequest& request() const { return request_; }

 private:
  ShareRequest request_;
  InGameShareSheet* registeredWith_ = nullptr;
};

}  // namespace fl::game
