/*
 * Parses JSON text and turns the library's exceptions into a ContentError that names the file and,
 * where it can be found, the line. Nesting is measured by a plain scan first, so text that goes
 * too deep is refused before the parser sees it.
 */
#include "engine/core/ContentJson.h"

#include <algorithm>

#include "engine/core/ContentError.h"

namespace fl {

namespace {

std::string at(const std::string& file, int line) {
  return file + ":" + std::to_string(line);
}

// The offset where nesting first goes past the limit, or npos.
std::size_t tooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string.
      // Brackets inside strings don't count.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// The library names the number it couldn't hold but not where it was: the
// first place that spells it is the best guess.
int lineOfQuoted(const std::string& text, const std::string& message) {
  // Takes what stands between the first and the last single quote: a message ending in '1e999'
  // yields 1e999. Zero means that no line was found.
  const auto open = message.rfind('\'', message.size() >= 1 ? message.size() - 1 : 0);
  const auto first = message.find('\'');
  if (first == std::string::npos || open == first) return 0;
  const std::string token = message.substr(first + 1, open - first - 1);
  if (token.empty()) return 0;
  const auto pos = text.find(token);
  return pos == std::string::npos ? 0 : lineAt(text, pos);
}

}  // namespace

std::string jsonMessage(const std::exception& e) {
  std::string m = e.what();
  // "[json.exception.parse_error.101] parse error" becomes "parse error"; a message without that
  // prefix stays whole.
  if (m.rfind("[json.exception.", 0) == 0) {
    const auto close = m.find("] ");
    if (close != std::string::npos) m.erase(0, close + 2);
  }
  return m;
}

int lineAt(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

nlohmann::json parseBoundedJson(const std::string& text, const std::string& file) {
  if (const auto deep = tooDeep(text); deep != std::string::npos)
    throw ContentError(at(file, lineAt(text, deep)), "", "",
                       "nested more than " + std::to_string(kMaxJsonDepth) + " deep");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // byte is one past the offending character.
    throw ContentError(at(file, lineAt(text, e.byte > 0 ? e.byte - 1 : 0)), "", "",
                       "not valid JSON: " + jsonMessage(e));
  } catch (const nlohmann::json::exception& e) {
    const int line = lineOfQuoted(text, e.what());
    throw ContentError(line > 0 ? at(file, line) : file, "", "",
                       "not valid JSON: " + jsonMessage(e));
  }
}

}  // namespace fl
