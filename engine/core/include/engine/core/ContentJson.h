#pragma once
// Parsing a content file's JSON text with bounds: nesting deeper than
// kMaxJsonDepth is refused before the parser sees it (deep nesting is what
// overflows a recursive reader's stack), and whatever the JSON library
// throws, a number too large for a double included, comes back as a
// ContentError naming the file and the line.
#include <nlohmann/json.hpp>
#include <string>

namespace fl {

/// Arrays and objects inside one another, at most; the shipped content
/// nests 16 deep.
inline constexpr int kMaxJsonDepth = 64;

/// The parsed document; throws ContentError("FILE:LINE", ...) on any fault.
nlohmann::json parseBoundedJson(const std::string& text, const std::string& file);

/// What a JSON library exception says, without its "[json.exception...]" tag.
std::string jsonMessage(const std::exception& e);

/// The 1-based line of byte `offset` in `text`.
int lineAt(const std::string& text, std::size_t offset);

}  // namespace fl
