#pragma once
// Timed routines: C++20 coroutines that a behaviour starts and the engine
// resumes. A routine function returns Routine and waits with
//   co_await wait(seconds)   -- scaled game time; frozen while the time scale is 0
//   co_await nextFrame()     -- resumes in the routine pass of the next frame
//   co_await endOfFrame()    -- resumes in this frame's end-of-frame pass
// The body up to the first wait runs inside the start call. Coroutine frames
// come from a size-class pool, so starting routines in a steady game does not
// touch the heap once the pool has warmed up.
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace fl {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

/// Pool of coroutine frames. Freed frames go on a free list per size class.
class RoutineFramePool {
 public:
  static void* allocate(std::size_t size);
  static void release(void* p, std::size_t size) noexcept;
  /// Number of frames obtained from the heap so far (for tests and benchmarks).
  static std::size_t heapAllocations();
};

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    float waitSeconds = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
      RoutineFramePool::release(p, size);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable that records what the routine waits for in its promise; the
/// scheduler reads it when the step returns.
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = kind;
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(float seconds) {
  return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter nextFrame() {
  return {WaitKind::NextFrame, 0};
}
inline WaitAwaiter endOfFrame() {
  return {WaitKind::EndOfFrame, 0};
}

}  // namespace fl
