#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>

namespace services::backend {

// A connected socket as cpp-httplib's stream, with bounds on each request: it must arrive
// whole (request line, headers and body) before a deadline fixed when it starts, and within
// a number of bytes. Waits end early when `wakeFd` becomes readable (the server stops).
// Reads fail once a bound is passed; answers may still be written.
class DeadlineStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  DeadlineStream(int socket, int wakeFd, std::chrono::milliseconds writeTimeout);

  // Starts the next request: it is read by `deadline`, at most `budget` bytes.
  void BeginRequest(Clock::time_point deadline, std::size_t budget);
  // Waits up to `idle` for the first byte of a next request; false when none came.
  bool WaitForRequest(std::chrono::milliseconds idle);

  bool DeadlinePassed() const { return deadlinePassed_; }
  bool OverBudget() const { return overBudget_; }
  // A read failed: a bound passed, the client closed, the server stops or the socket broke.
  bool Failed() const { return failed_; }

  bool is_readable() const override { return position_ < filled_; }
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  // Receives into the empty buffer, waiting until the deadline; false when nothing came.
  bool Fill();

  int socket_;
  int wakeFd_;
  std::chrono::milliseconds writeTimeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::size_t budget_ = 0;  // bytes the current request may still take
  bool deadlinePassed_ = false, overBudget_ = false, failed_ = false;
  std::array<char, 4096> buffer_{};
  std::size_t position_ = 0, filled_ = 0;
};

}  // namespace services::backend
