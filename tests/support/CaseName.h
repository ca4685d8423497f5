#pragma once
// Names for the cases of parameterised tests. Left to itself GoogleTest names
// a case by its index and ctest shows its bytes, pointers included, which
// change from run to run; a case named in words reads in ctest's list and
// keeps matching `ctest -R`. tests/check_test_names.sh holds every name to it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace fl::test {

/// "turned 45, off it" -> "Turned45OffIt": each word capitalised and joined,
/// everything but letters and digits dropped (GoogleTest allows no more).
inline std::string caseName(std::string_view words) {
  std::string out;
  bool wordStart = true;
  for (const char ch : words) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\'') continue;  // "file's" stays one word
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    out += wordStart ? static_cast<char>(std::toupper(c)) : ch;
    wordStart = false;
  }
  return out;
}

/// The name generator for cases that say what they are in a `what` member.
struct NameFromWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.what);
  }
};

}  // namespace fl::test
