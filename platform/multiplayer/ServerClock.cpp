/*
 * Keeps a ring of recent ping samples and takes the clock offset from the one with the shortest
 * round trip.
 */
#include "platform/multiplayer/ServerClock.h"

namespace platform::multiplayer {

void ServerClock::SetInitial(std::int64_t serverMs, std::int64_t clientMs) {
  if (known_) return;
  offsetMs_ = serverMs - clientMs;
  known_ = true;
}

void ServerClock::AddSample(std::int64_t sentMs, std::int64_t serverMs, std::int64_t receivedMs) {
  if (receivedMs < sentMs) return;
  const std::int64_t roundTrip = receivedMs - sentMs;
  // Sent at 100, received at 140, server time 1000: round trip 40, offset 1000 + 20 - 140 = 880.
  samples_[static_cast<std::size_t>(next_)] = {roundTrip, serverMs + roundTrip / 2 - receivedMs};
  next_ = (next_ + 1) % SAMPLES;
  const Sample* best = nullptr;
  for (const Sample& sample : samples_) {
    if (sample.roundTripMs >= 0 && (best == nullptr || sample.roundTripMs < best->roundTripMs)) best = &sample;
  }
  // The sample just stored has a round trip of 0 or more, so `best` is set.
  offsetMs_ = best->offsetMs;
  roundTripMs_ = best->roundTripMs;
  known_ = true;
}

}  // namespace platform::multiplayer
