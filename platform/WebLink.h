#pragma once
// The only links the game hands to the system's opener: https: and http:
// addresses with a host, in plain printable ASCII, the scheme in any case. Anything else (file:,
// javascript:, a word starting with "--" that an opener might take for an
// option) is refused wherever a link comes in: at content load and at the
// platform's door.
#include <string_view>

namespace fl {

/// Longer than any store or web address; past it a link is refused.
inline constexpr std::size_t kMaxLinkLength = 2048;

inline bool isWebLink(std::string_view url) {
  if (url.empty() || url.size() > kMaxLinkLength) return false;
  const auto startsWith = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  std::size_t hostAt = 0;
  if (startsWith("https://"))
    hostAt = 8;
  else if (startsWith("http://"))
    hostAt = 7;
  else
    return false;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f || c == '\\' || c == '"' || c == '<' || c == '>' || c == '`')
      return false;
  }
  const std::size_t hostEnd = url.find_first_of("/?#", hostAt);
  const std::string_view authority = url.substr(hostAt, hostEnd - hostAt);
  // User info ("https://store.example@evil.example/") shows the player one
  // host and opens another; no link of ours has any.
  return !authority.empty() && authority.find('@') == std::string_view::npos &&
         authority.front() != ':';
}

}  // namespace fl
