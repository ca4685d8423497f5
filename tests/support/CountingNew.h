#pragma once
// Replaces every global allocation function of the program that includes this
// (exactly one source file per program may) with malloc/free and a counter,
// so a test can say "no heap allocation at all" rather than "none by a pool".
// All forms are replaced, the nothrow ones included: the library's own
// temporary buffers use those, and a half-replaced set mismatches under ASan.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace fl::test {
inline std::size_t& heapAllocations() {
  static std::size_t n = 0;
  return n;
}
}  // namespace fl::test

namespace fl::test::detail {
inline void* countedAlloc(std::size_t n) noexcept {
  ++heapAllocations();
  return std::malloc(n ? n : 1);
}
}  // namespace fl::test::detail

// GCC's optimiser can't see that these pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = fl::test::detail::countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return fl::test::detail::countedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return fl::test::detail::countedAlloc(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
