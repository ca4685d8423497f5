#pragma once
// The phone's share sheet: one request carries an attached file (with an
// optional MIME type), a subject and a text, and showing it hands them to
// whatever the player picks. The outcome is not reported back.
//
// InGameShareSheet is the desktop's: there is no system sheet, so the
// request goes to a presenter that the game sets (its own share panel).
#include <functional>
#include <string>

namespace fl {

struct ShareRequest {
  std::string file;      ///< path of the attached file
  std::string mimeType;  ///< empty: none given, the receiver guesses
  std::string subject;
  std::string text;
  bool operator==(const ShareRequest&) const = default;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  /// Shows the sheet for `r`; false when there is nothing to show it on.
  virtual bool show(const ShareRequest& r) = 0;
};

class InGameShareSheet : public ShareSheet {
 public:
  using Presenter = std::function<void(const ShareRequest&)>;
  /// Installs the presenter of `owner`, replacing any other.
  void setPresenter(const void* owner, Presenter p) {
    owner_ = owner;
    presenter_ = std::move(p);
  }
  /// Removes the presenter if `owner` is the one that set it.
  void clearPresenter(const void* owner) {
    if (owner_ != owner) return;
    owner_ = nullptr;
    presenter_ = nullptr;
  }
  bool show(const ShareRequest& r) override {
    if (!presenter_) return false;
    presenter_(r);
    return true;
  }

 private:
  const void* owner_ = nullptr;
  Presenter presenter_;
};

}  // namespace fl
