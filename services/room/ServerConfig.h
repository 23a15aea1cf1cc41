#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/room_tickets/RoomTicket.h"
#include "services/room/FinishTimes.h"
#include "services/room/MatchReports.h"

namespace roomserver {

// The room server's settings; the program fills them from flags and the environment.
struct ServerConfig {
  static constexpr std::uint16_t DEFAULT_PORT = 7420;

  std::string address = "127.0.0.1";
  std::uint16_t port = DEFAULT_PORT;  // 0: any free port (tests)
  int maxClients = 4000;              // connections accepted at once (the transport allows 4095)
  // Connections from one network address at once, handshake done or not; more are refused
  // with TooManyConnections. Load generators and tests that run many clients from one machine
  // raise it.
  int maxClientsPerAddress = 16;
  int maxRooms = 10000;
  int maxObjectsPerRoom = 2000;       // networked objects alive in one room
  int maxObjects = 200000;            // networked objects alive on the server (each caches up to 1 KiB of data)
  std::uint8_t maxRoomCapacity = 32;  // members per room, also for rooms created without a limit

  std::int64_t handshakeTimeoutMs = 2000;  // from connecting to Hello (clients send it at once)
  std::int64_t idleTimeoutMs = 20000;      // silence after which a client is dropped (clients ping every second)
  std::int64_t lobbyIntervalMs = 200;      // room-list and count changes are gathered this long, then pushed
  std::int64_t statsIntervalMs = 10000;    // period of the status log line; 0: never
  std::int64_t maxSentTimeLagMs = 1000;    // a sender's timestamp may lie this far in the past at most
  // Under load the event loop turns at most this often (microseconds): what arrives meanwhile is
  // handled in one batch and what goes to one client leaves in one datagram. It bounds the
  // latency it adds; 0 turns as fast as packets come.
  std::int64_t turnPeriodUs = 1000;
  // State messages to one client wait up to this long (milliseconds) for more to share their
  // datagram, unless other traffic to that client leaves first. 0: they leave at the next flush.
  // Members of a room send on the same ticks, within a frame of each other, so most of a
  // tick's states to one client leave together.
  std::int64_t stateBatchMs = 4;

  // Per-client flood limits; a burst of twice the rate is allowed.
  double maxMessagesPerSecond = 200.0;
  double maxBytesPerSecond = 128.0 * 1024.0;

  std::uint64_t seed = 0;  // random choices (room names, random matchmaking); 0: seeded from the system

  // The key room tickets are signed with (the backend holds the same). Without one every Hello
  // is refused: the server never takes a member's word for who it is.
  std::optional<room_tickets::TicketKey> ticketKey;
  // The wall clock tickets expire by, milliseconds since the Unix epoch; empty: the system's.
  std::function<std::int64_t()> wallClockMs;

  // The shortest race of each map; a finish announced sooner after the start is refused.
  // Empty: no map has a minimum.
  FinishTimes finishTimes;
  // Where the settlements and records of matches go (the backend, which pays them); null:
  // matches are recorded but not reported, so nobody is paid.
  std::shared_ptr<MatchReports> matchReports;
};

}  // namespace roomserver
