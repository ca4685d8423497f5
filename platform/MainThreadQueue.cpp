/*
 * Collects callbacks under a mutex and runs them in batches on the thread that calls deliver().
 */
#include "platform/MainThreadQueue.h"

namespace fl {

void MainThreadQueue::post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

std::size_t MainThreadQueue::deliver() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return 0;
    // Swapping the batch out lets the callbacks run unlocked; one that calls post() would
    // otherwise lock a mutex its own thread holds.
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

}  // namespace fl
