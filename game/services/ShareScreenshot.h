#pragma once
// The share button's behaviour: at the end of the frame it was pressed in,
// the drawn screen is read, written as "shared img.png" in the cache folder
// (replacing the last one) and handed to the share sheet with the subject
// "Frostline" and the store link as text.
//
// Traces "share" {path, subject, text} once the request is made. A step that
// fails (no screen to read, no cache folder, a write that fails) is written to
// the debug log and nothing is shared.
#include <string>

#include "engine/core/Behaviour.h"

namespace fl {
template <class T>
class TypeBuilder;
}

namespace fl::game {

class ShareScreenshot : public Behaviour {
 public:
  static constexpr const char* kFileName = "shared img.png";
  static constexpr const char* kSubject = "Frostline";

  static void reflect(TypeBuilder<ShareScreenshot>& t);

  /// The game's store page, sent as the share text (configuration).
  std::string storeLink;

  void start() override;
  /// Bound to the share button: starts takeAndShare.
  void shareScreen();
  const std::string& text() const { return webaddress; }

 private:
  Routine takeAndShare();
  std::string webaddress;
};

}  // namespace fl::game
