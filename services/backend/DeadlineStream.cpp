/*
 * Serves reads from one buffer, refilled by poll and a non-blocking recv, and turns a passed
 * deadline, a spent byte budget, a closed peer or a stop signal into a failed read. BeginRequest
 * must set the bounds before the first read, because the budget starts at zero. Once a read has
 * failed, the failure flag stays set and no later refill is tried. Writes go by their own time-out
 * and ignore the bounds and the wake descriptor, so an error answer can still go out.
 */
#include "services/backend/DeadlineStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace services::backend {
namespace {

// One poll slice, so a far deadline never overflows poll's int timeout.
constexpr std::chrono::milliseconds MAX_WAIT{60'000};

enum class Ready { Socket, Wake, Timeout, Error };

// Wake is tested before Socket, so a stopping server wins over data that has arrived. A hang-up or
// socket error also counts as Socket, and the recv or send that follows reports it.
Ready WaitFor(int socket, short events, int wakeFd, std::chrono::milliseconds wait) {
  pollfd fds[2] = {{socket, events, 0}, {wakeFd, POLLIN, 0}};
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  const int timeout = static_cast<int>(std::clamp(wait, std::chrono::milliseconds(0), MAX_WAIT).count());
  const int rc = ::poll(fds, count, timeout);
  // An interrupted poll passes as a time-out; the read loops then compute the time left afresh.
  if (rc < 0) return errno == EINTR ? Ready::Timeout : Ready::Error;
  if (count == 2 && (fds[1].revents & POLLIN) != 0) return Ready::Wake;
  if (fds[0].revents != 0) return Ready::Socket;
  return Ready::Timeout;
}

// Rounded up: with 0.3 ms left the result is 1, not a 0 that would count as passed.
std::chrono::milliseconds Until(DeadlineStream::Clock::time_point when) {
  const auto left = when - DeadlineStream::Clock::now();
  return std::chrono::ceil<std::chrono::milliseconds>(left);
}

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
    port = ntohs(v6.sin6_port);
  } else {
    port = 0;
  }
  ip = text;
  // An IPv4 client of a dual-stack listener is named by its IPv4 address.
  if (ip.rfind("::ffff:", 0) == 0 && ip.find('.') != std::string::npos) ip.erase(0, 7);
}

}  // namespace

DeadlineStream::DeadlineStream(int socket, int wakeFd, std::chrono::milliseconds writeTimeout)
    : socket_(socket), wakeFd_(wakeFd), writeTimeout_(writeTimeout) {}

void DeadlineStream::BeginRequest(Clock::time_point deadline, std::size_t budget) {
  deadline_ = deadline;
  // Bytes received ahead of time (a pipelined request) count against this request.
  const std::size_t buffered = filled_ - position_;
  // With a budget of 100 and 30 bytes buffered, 70 remain; with 130 buffered the unsigned
  // subtraction would wrap, hence 0.
  budget_ = budget > buffered ? budget - buffered : 0;
}

bool DeadlineStream::WaitForRequest(std::chrono::milliseconds idle) {
  if (is_readable()) return true;
  const Clock::time_point end = Clock::now() + idle;
  while (true) {
    const std::chrono::milliseconds left = Until(end);
    if (left.count() <= 0) return false;
    const Ready ready = WaitFor(socket_, POLLIN, wakeFd_, left);
    if (ready == Ready::Socket) return true;
    if (ready == Ready::Wake || ready == Ready::Error) return false;
  }
}

bool DeadlineStream::Fill() {
  position_ = filled_ = 0;
  while (!failed_) {
    const std::chrono::milliseconds left = Until(deadline_);
    if (left.count() <= 0) {
      deadlinePassed_ = failed_ = true;
      break;
    }
    const Ready ready = WaitFor(socket_, POLLIN, wakeFd_, left);
    if (ready == Ready::Timeout) continue;
    if (ready != Ready::Socket) {
      failed_ = true;
      break;
    }
    // MSG_DONTWAIT keeps a stale readiness report from blocking past the deadline.
    const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (got <= 0) {
      failed_ = true;
      break;
    }
    const auto count = static_cast<std::size_t>(got);
    // Checked after receiving: filled_ is still 0, so the excess chunk is not handed out, while a
    // chunk equal to the budget passes.
    if (count > budget_) {
      overBudget_ = failed_ = true;
      break;
    }
    budget_ -= count;
    filled_ = count;
    return true;
  }
  return false;
}

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  if (!is_readable() && !Fill()) return -1;
  const std::size_t count = std::min(size, filled_ - position_);
  std::memcpy(ptr, buffer_.data() + position_, count);
  position_ += count;
  return static_cast<ssize_t>(count);
}

bool DeadlineStream::is_writable() const {
  return WaitFor(socket_, POLLOUT, -1, std::chrono::milliseconds(0)) == Ready::Socket;
}

// The time-out covers one stall and starts again after a partial send, so a slow client that keeps
// reading can still get the whole answer. MSG_NOSIGNAL makes a closed peer an error return instead
// of a SIGPIPE.
ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t rc = ::send(socket_, ptr + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (rc > 0) {
      sent += static_cast<std::size_t>(rc);
      continue;
    }
    if (rc < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    // A client that reads nothing for a whole write time-out loses its answer.
    if (WaitFor(socket_, POLLOUT, -1, writeTimeout_) != Ready::Socket) return -1;
  }
  return static_cast<ssize_t>(size);
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  // An unspecified family makes AddressOf give an empty address and port 0.
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) address.ss_family = AF_UNSPEC;
  AddressOf(address, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) address.ss_family = AF_UNSPEC;
  AddressOf(address, ip, port);
}

}  // namespace services::backend
