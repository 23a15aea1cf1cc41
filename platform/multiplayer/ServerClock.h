#pragma once

#include <array>
#include <cstdint>

namespace platform::multiplayer {

// The client's estimate of the server clock, from ping round trips: of the last samples the
// one with the shortest round trip wins (its one-way delay is taken as half of it).
class ServerClock {
 public:
  static constexpr int SAMPLES = 8;

  void Reset() { *this = ServerClock(); }
  // A rough first estimate (the server time in the welcome, delay unknown).
  void SetInitial(std::int64_t serverMs, std::int64_t clientMs);
  // A ping sent at `sentMs` (client clock) answered with `serverMs`, received at `receivedMs`.
  void AddSample(std::int64_t sentMs, std::int64_t serverMs, std::int64_t receivedMs);

  bool Known() const { return known_; }
  std::int64_t ServerNow(std::int64_t clientMs) const { return clientMs + offsetMs_; }
  std::int64_t RoundTripMs() const { return roundTripMs_; }

 private:
  struct Sample {
    std::int64_t roundTripMs = -1;  // -1: empty
    std::int64_t offsetMs = 0;
  };
  std::array<Sample, SAMPLES> samples_{};
  int next_ = 0;
  bool known_ = false;
  std::int64_t offsetMs_ = 0;
  std::int64_t roundTripMs_ = 0;
};

}  // namespace platform::multiplayer
