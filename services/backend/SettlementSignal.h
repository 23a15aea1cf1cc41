#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace services::backend {

// Wakes the claims waiting for a settlement when one has been committed. A waiter notes the
// generation, looks in the database, and waits only if the generation has not moved since,
// so a settlement committed between its look and its wait is never missed.
class SettlementSignal {
 public:
  using Clock = std::chrono::steady_clock;

  std::uint64_t Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }
  void Notify() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    changed_.notify_all();
  }
  // Returns when the generation differs from `seen`, or at `until`.
  void WaitPast(std::uint64_t seen, Clock::time_point until) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [&] { return generation_ != seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
};

}  // namespace services::backend
