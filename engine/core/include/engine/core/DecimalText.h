#pragma once
// std::from_chars for doubles, where the C++ library has it, and the same
// reading built on strtod where it hasn't (the WebAssembly toolchain's
// library only reads integers). Both builds must read a course or a script
// to the same numbers, so the stand-in keeps from_chars' rules: no leading
// space or '+', no hexadecimal, and an out-of-range value leaves `out` alone.
#include <charconv>

namespace fl {

/// Reads a decimal double from [first, last), as std::from_chars does.
std::from_chars_result decimalFromChars(const char* first, const char* last, double& out);

/// The strtod-based reading decimalFromChars falls back on; public so that
/// a build with both can check that they agree.
std::from_chars_result decimalFromCharsByStrtod(const char* first, const char* last, double& out);

}  // namespace fl
