#pragma once
// Included first in every C++ file of the WebAssembly build (scripts/web.sh):
// what the C++20 library of emscripten 3.1 lacks and the game's code uses,
// filled in from the compiler's own builtins, so the code stays plain C++20.
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
