#pragma once

#include <memory>
#include <string>
#include <thread>

#include "services/backend/GuardedHttpServer.h"
#include "services/backend/Store.h"

namespace services::backend {

// The HTTP server over a prepared store. Each connection is served on a thread of its own,
// within the connection limits; the requests share the store's database connections.
class BackendServer {
 public:
  static constexpr int DEFAULT_PORT = 47110;
  static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

  struct Options {
    std::string address = "127.0.0.1";
    int port = DEFAULT_PORT;  // 0: any free port (tests)
    ConnectionLimits limits;
  };

  BackendServer(Store& store, Options options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds and starts serving; false with `error` set when the address cannot be bound.
  bool Start(std::string& error);
  // Stops accepting, finishes the requests in progress and joins the threads.
  void Stop();
  // Serves one connected socket on the calling thread, without Start (the fuzz target's way
  // in, over a socket pair); closes it.
  void ServeConnection(int socket) { server_->ServeConnection(socket); }
  int Port() const { return port_; }
  const std::string& Address() const { return options_.address; }

 private:
  Store& store_;
  Options options_;
  std::unique_ptr<GuardedHttpServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace services::backend
