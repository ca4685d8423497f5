#pragma once
// The standard coroutine names, for every compiler the game is built with.
// The WebAssembly toolchain's C++ library (emscripten 3.1) still ships them
// only under <experimental/coroutine>; its compiler looks the traits up there
// too, so the routines need no more than the names brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
