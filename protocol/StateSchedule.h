#pragma once

#include <cstdint>
#include <string_view>

namespace protocol {

// When the members of a room write their state updates: on the ticks of the server clock
// every `interval`, shifted by the room's phase. All members of a room send together, so the
// server relays a tick's states to each member in one datagram; the phases spread the rooms
// over the interval, so the server's load stays even.

// The room's phase in [0, interval): FNV-1a (32 bits) of the room name's bytes, modulo the
// interval.
inline std::int64_t RoomStatePhase(std::string_view roomName, std::int64_t interval) {
  std::uint32_t hash = 2166136261u;
  for (const char c : roomName) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return interval > 0 ? static_cast<std::int64_t>(hash % static_cast<std::uint64_t>(interval)) : 0;
}

// The first tick after `now` (the same unit as `interval` and `phase`; `now` may be negative).
inline std::int64_t NextStateTick(std::int64_t now, std::int64_t interval, std::int64_t phase) {
  if (interval <= 0) return now;
  const std::int64_t since = now - phase;
  const std::int64_t ticks = since >= 0 ? since / interval : -((-since + interval - 1) / interval);
  return (ticks + 1) * interval + phase;
}

}  // namespace protocol
