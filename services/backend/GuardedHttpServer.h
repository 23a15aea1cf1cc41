#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/ServiceError.h"

namespace services::backend {

// How much one client may take of the server.
struct ConnectionLimits {
  std::chrono::milliseconds requestDeadline{10'000};  // a request's line, headers and body, from its first byte
  std::size_t maxConnections = 1024;                  // open at once, in all
  std::size_t maxConnectionsPerAddress = 64;          // open at once from one client address
  // Peers (exact addresses) whose X-Forwarded-For header names the client; their own
  // connections count only against maxConnections, each request against its client.
  std::vector<std::string> trustedProxies;
};

// cpp-httplib's server with its connection handling replaced. The library's thread pool
// gives every connection one of its threads for as long as the connection lasts, and its
// read time-out restarts with every byte, so a few slow clients stall everybody. Here each
// accepted connection gets a thread of its own (a waiting client costs only that thread),
// admitted within the limits above; each request must arrive whole within the deadline and
// a byte budget; and every answer the library makes itself (unknown route, oversized body,
// malformed request, time-out) goes through `refuse`, as do the connections turned away.
class GuardedHttpServer : public httplib::Server {
 public:
  // Fills the answer for a refused request or connection (and logs it).
  using Refusal = std::function<void(const httplib::Request&, httplib::Response&, ErrorKind, const std::string&)>;

  GuardedHttpServer(ConnectionLimits limits, Refusal refuse);
  ~GuardedHttpServer() override;
  GuardedHttpServer(const GuardedHttpServer&) = delete;
  GuardedHttpServer& operator=(const GuardedHttpServer&) = delete;

  // Serves the requests of one connected socket on the calling thread until the client is
  // done, a request fails or the server stops, then closes it.
  void ServeConnection(int socket);

 private:
  struct Connection;
  class InlineQueue;

  // Called by the library's accept loop for each new connection: admits it onto a thread of
  // its own or refuses it.
  bool process_and_close_socket(socket_t socket) override;
  void Refuse(int socket, const std::string& peer, ErrorKind kind, const std::string& message);
  // The client of a request: the peer, or for a trusted proxy the last untrusted address
  // its X-Forwarded-For header names.
  std::string ClientOf(const httplib::Request& request, const std::string& peer) const;
  bool IsTrustedProxy(const std::string& address) const;
  // Takes one of the address's slots; false when it has none left.
  bool TakeSlot(const std::string& address);
  void ReleaseSlot(const std::string& address);
  void ReapFinished(std::unique_lock<std::mutex>& lock);
  // Ends every connection's waiting and joins their threads (the listener has stopped).
  void StopConnections();

  static thread_local Connection* current_;

  ConnectionLimits limits_;
  Refusal refuse_;
  int wakeFd_ = -1;  // readable once the server stops
  std::atomic<bool> stopping_{false};

  std::mutex mutex_;
  std::size_t open_ = 0;
  std::map<std::string, std::size_t> perAddress_;
  std::map<std::uint64_t, std::thread> threads_;
  std::vector<std::uint64_t> finished_;
  std::uint64_t nextId_ = 0;
};

}  // namespace services::backend
