#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform::backend::testing {

// A listening TCP socket on a free loopback port, with the given queue length; `address`
// receives where it listens. -1 when it cannot be opened.
inline int ListenOnLoopback(int backlog, sockaddr_in& address) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, backlog) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) ::close(listener);
    return -1;
  }
  return listener;
}

// A loopback HTTP server that answers every request with one fixed response, sent at once or
// a byte at a time: stands for a broken or a slow backend. It serves one connection at a
// time and stops at once when destroyed, even in the middle of an answer.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::string response, std::chrono::milliseconds byteInterval = {})
      : response_(std::move(response)), byteInterval_(byteInterval) {
    sockaddr_in address{};
    listener_ = ListenOnLoopback(8, address);
    if (listener_ < 0 || ::pipe(wake_) != 0) {
      throw std::runtime_error("cannot open the scripted server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedServer() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // A complete HTTP answer with a JSON body.
  static std::string Http(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Scripted\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Requests whose headers have arrived.
  int Requests() const { return requests_; }

 private:
  // Waits until `fd` is readable; false when the server is stopping.
  bool WaitReadable(int fd, int timeoutMs = -1) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    return ready >= 0 && (fds[1].revents & POLLIN) == 0;
  }
  bool Stopping() {
    pollfd wake{wake_[0], POLLIN, 0};
    return ::poll(&wake, 1, 0) > 0;
  }

  void Serve() {
    while (WaitReadable(listener_)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      Answer(connection);
      ::close(connection);
      if (Stopping()) return;
    }
  }

  void Answer(int connection) {
    // The whole request is read (an unread body would make the close reset the connection),
    // but every request gets the same answer.
    std::string request;
    char buffer[4096];
    auto receive = [&] {
      if (!WaitReadable(connection)) return false;
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      request.append(buffer, static_cast<std::size_t>(n));
      return true;
    };
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
      if (!receive()) return;
    }
    std::size_t bodyLength = 0;
    if (const std::size_t field = request.find("Content-Length: "); field != std::string::npos && field < headerEnd) {
      bodyLength = std::stoul(request.substr(field + 16));
    }
    while (request.size() < headerEnd + 4 + bodyLength) {
      if (!receive()) return;
    }
    ++requests_;
    if (byteInterval_.count() == 0) {
      [[maybe_unused]] const ssize_t sent = ::send(connection, response_.data(), response_.size(), MSG_NOSIGNAL);
      return;
    }
    for (char byte : response_) {
      if (::send(connection, &byte, 1, MSG_NOSIGNAL) != 1) return;
      pollfd wake{wake_[0], POLLIN, 0};
      if (::poll(&wake, 1, static_cast<int>(byteInterval_.count())) != 0) return;
    }
  }

  std::string response_;
  std::chrono::milliseconds byteInterval_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// A loopback port whose connection queue is full and never accepted from: a connect to it
// hangs, as to a server that is down behind a firewall.
class HangingPort {
 public:
  HangingPort() {
    sockaddr_in address{};
    listener_ = ListenOnLoopback(0, address);
    if (listener_ < 0) {
      throw std::runtime_error("cannot open the hanging port");
    }
    port_ = ntohs(address.sin_port);
    // These connections fill the queue; later ones get no answer to their first packet.
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~HangingPort() {
    for (int filler : fillers_) ::close(filler);
    ::close(listener_);
  }
  HangingPort(const HangingPort&) = delete;
  HangingPort& operator=(const HangingPort&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  int fillers_[3] = {-1, -1, -1};
  int port_ = 0;
};

}  // namespace platform::backend::testing
