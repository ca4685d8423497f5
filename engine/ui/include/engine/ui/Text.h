#pragma once
// A UI text label: what the player reads. The front end draws it with an
// outline and rebuilds its texture only when `revision()` changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) {
    if (t != text_) {
      text_ = std::move(t);
      ++revision_;
    }
  }
  Color color() const { return color_; }
  void setColor(Color c) {
    if (!(c == color_)) {
      color_ = c;
      ++revision_;
    }
  }
  Color outlineColor() const { return outline_; }
  void setOutlineColor(Color c) {
    if (!(c == outline_)) {
      outline_ = c;
      ++revision_;
    }
  }
  float outlineWidth() const { return outlineWidth_; }
  void setOutlineWidth(float w) {
    if (w != outlineWidth_) {
      outlineWidth_ = w;
      ++revision_;
    }
  }
  float fontSize() const { return fontSize_; }
  void setFontSize(float s) {
    if (s != fontSize_) {
      fontSize_ = s;
      ++revision_;
    }
  }
  /// Whether lines break at the label's box width as well as at '\n'.
  bool wrap() const { return wrap_; }
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a) {
    if (a != align_) {
      align_ = a;
      ++revision_;
    }
  }
  /// Changes whenever anything that affects the drawn texture changes.
  unsigned revision() const { return revision_; }

  // Content-set values (TypeBuilder writes these directly, then calls touch()).
  std::string text_;
  Color color_{1, 1, 1, 1};
  Color outline_{0, 0, 0, 0};
  float outlineWidth_ = 0;
  float fontSize_ = 60;  ///< in canvas units (reference 1080x1920)
  TextAlign align_ = TextAlign::Center;
  bool wrap_ = false;
  void touch() { ++revision_; }

 private:
  unsigned revision_ = 1;
};

}  // namespace fl
