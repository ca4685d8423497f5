/*
 * Recycles the memory of routine frames through free lists, one per size class, held in a single
 * static pool. A released block becomes the head of its class's list and is the next one handed
 * out, so malloc runs only when that list is empty or the frame is too big. The block doesn't
 * record its size, so release() must get the size given to allocate().
 */
#include "engine/core/Routine.h"

#include <array>
#include <cstdlib>
#include <new>

namespace fl {

namespace {

// Size classes of 64 bytes up to 4 KiB; bigger frames (rare) go to the heap
// directly, still counted.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

struct FreeNode {
  FreeNode* next;
};

struct PoolState {
  std::array<FreeNode*, kClasses> free{};
  std::size_t heapAllocations = 0;
};

PoolState& pool() {
  static PoolState s;
  return s;
}

// Rounds up: 64 bytes give class 1, 65 give 2, 4032 give 63, the last pooled class.
std::size_t classOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
  auto& p = pool();
  const std::size_t c = classOf(size);
  if (c < kClasses && p.free[c]) {
    FreeNode* n = p.free[c];
    p.free[c] = n->next;
    return n;
  }
  ++p.heapAllocations;
  const std::size_t bytes = c < kClasses ? c * kGranule : size;
  void* mem = std::malloc(bytes);
  if (!mem) throw std::bad_alloc();
  return mem;
}

void RoutineFramePool::release(void* ptr, std::size_t size) noexcept {
  auto& p = pool();
  const std::size_t c = classOf(size);
  if (c < kClasses) {
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.free[c];
    p.free[c] = n;
    return;
  }
  std::free(ptr);
}

std::size_t RoutineFramePool::heapAllocations() {
  return pool().heapAllocations;
}

}  // namespace fl
