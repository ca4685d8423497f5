#pragma once
// Content fields that hold a link the game opens: an https: or http: address,
// or empty for none. Any other text is refused when the content is checked.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/WebLink.h"

namespace fl::game {

inline constexpr const char* kLinkExpected = "an https: or http: link (or \"\" for none)";

inline bool isLinkValue(const nlohmann::json& j) {
  if (!j.is_string()) return true;  // the string codec reports the type
  const auto& s = j.get_ref<const std::string&>();
  return s.empty() || isWebLink(s);
}

}  // namespace fl::game
