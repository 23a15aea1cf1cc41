#pragma once

#include <algorithm>
#include <cstdint>

namespace roomserver {

// A token bucket: `rate` tokens per second, holding at most `burst`.
class RateLimiter {
 public:
  RateLimiter() = default;
  RateLimiter(double rate, double burst, std::int64_t nowMs)
      : rate_(rate), burst_(burst), tokens_(burst), lastMs_(nowMs) {}

  // Takes `amount` tokens; false when the bucket does not hold that many.
  bool Take(double amount, std::int64_t nowMs) {
    if (nowMs > lastMs_) {
      tokens_ = std::min(burst_, tokens_ + rate_ * static_cast<double>(nowMs - lastMs_) / 1000.0);
      lastMs_ = nowMs;
    }
    if (tokens_ < amount) return false;
    tokens_ -= amount;
    return true;
  }

 private:
  double rate_ = 0.0;
  double burst_ = 0.0;
  double tokens_ = 0.0;
  std::int64_t lastMs_ = 0;
};

}  // namespace roomserver
