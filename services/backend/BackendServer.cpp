#include "services/backend/BackendServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "services/backend/HttpApi.h"
#include "services/backend/ServerLog.h"

namespace services::backend {

BackendServer::BackendServer(Store& store, Options options)
    : store_(store),
      options_(std::move(options)),
      server_(std::make_unique<GuardedHttpServer>(options_.limits, RefuseRequest)) {
  server_->set_payload_max_length(MAX_BODY_BYTES);
  // Small answers go out at once instead of waiting for the client's delayed ACK.
  server_->set_tcp_nodelay(true);
  server_->set_write_timeout(5, 0);
  InstallRoutes(*server_, store_);
}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::Start(std::string& error) {
  // The library listens with a backlog of 5, which drops connections when many clients
  // connect at once; the socket is listened on again below with the system's limit.
  int listener = -1;
  server_->set_socket_options([&listener](socket_t socket) {
    httplib::default_socket_options(socket);
    listener = socket;
  });
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.address);
  } else {
    port_ = server_->bind_to_port(options_.address, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
    port_ = 0;
    return false;
  }
  if (listener >= 0) ::listen(listener, SOMAXCONN);
  thread_ = std::thread([this] {
    if (!server_->listen_after_bind()) ServerLog::Error("the HTTP listener stopped with an error");
  });
  // Serving only once the listener runs, so a Stop right after Start cannot miss it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void BackendServer::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace services::backend
