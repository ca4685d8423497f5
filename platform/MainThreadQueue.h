#pragma once
// Answers of the phone's services (a sign-in, a score post) handed to the
// game's thread. A service posts from whatever thread its SDK calls back on;
// the frame loop delivers at the start of the next frame, so game code only
// ever sees them between two frames' work, never in the middle of one.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace fl {

class MainThreadQueue {
 public:
  /// Queues `fn`; safe from any thread.
  void post(std::function<void()> fn);
  /// Runs, on the calling thread and in order, what was queued before the
  /// call. Whatever those calls post waits for the next delivery, so a
  /// service that answers from its own callback can't spin a frame forever.
  /// Returns how many ran.
  std::size_t deliver();
  std::size_t pending() const;
  /// Drops everything queued (a run that ends with answers still out).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace fl
