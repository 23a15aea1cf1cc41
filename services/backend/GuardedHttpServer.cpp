#include "services/backend/GuardedHttpServer.h"

#include <sys/eventfd.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "services/backend/DeadlineStream.h"
#include "services/backend/ServerLog.h"

namespace services::backend {
namespace {

// What a request may send besides its body: request line and headers.
constexpr std::size_t HEADER_ALLOWANCE = 64 * 1024;
constexpr std::size_t KEEP_ALIVE_REQUESTS = 100;  // requests per connection before it is closed

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Milliseconds(std::chrono::milliseconds value) { return std::to_string(value.count()) + " ms"; }

}  // namespace

struct GuardedHttpServer::Connection {
  DeadlineStream& stream;
  std::string peer;
  bool proxied = false;  // the peer is a trusted proxy
  std::string slot;      // the forwarded client holding a slot for the current request
  std::optional<std::pair<ErrorKind, std::string>> refusal;  // of the current request, decided before routing
  bool closeAfter = false;
};

// The connection the calling thread serves (a connection is served on one thread).
thread_local GuardedHttpServer::Connection* GuardedHttpServer::current_ = nullptr;

// Runs each accepted connection's task at once on the accept thread: the task is only the
// admission (process_and_close_socket), which hands the connection to a thread of its own.
class GuardedHttpServer::InlineQueue final : public httplib::TaskQueue {
 public:
  explicit InlineQueue(GuardedHttpServer& server) : server_(server) {}
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override { server_.StopConnections(); }

 private:
  GuardedHttpServer& server_;
};

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, Refusal refuse)
    : limits_(std::move(limits)), refuse_(std::move(refuse)) {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  new_task_queue = [this] { return new InlineQueue(*this); };
  set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);

  // Refusals decided from the headers are answered before the body is read: a proxied client
  // over its limit; a body on a method whose body the library leaves unread (it would be read
  // as the next request); and compressed bodies (the library would inflate them without bound).
  set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    Connection* connection = current_;
    const std::string encoding = request.get_header_value("Content-Encoding");
    const bool readsBody = request.method == "POST" || request.method == "PUT" || request.method == "PATCH" ||
                           request.method == "DELETE" || request.method == "PRI";
    const bool hasBody = request.has_header("Transfer-Encoding") ||
                         (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
    if (connection != nullptr && connection->refusal) {
      refuse_(request, response, connection->refusal->first, connection->refusal->second);
    } else if (hasBody && !readsBody) {
      refuse_(request, response, ErrorKind::InvalidRequest, "a " + request.method + " request has no body");
    } else if (!encoding.empty() && encoding != "identity") {
      refuse_(request, response, ErrorKind::InvalidRequest,
              "bodies are not accepted with Content-Encoding " + encoding);
    } else {
      return HandlerResponse::Unhandled;
    }
    if (connection != nullptr) connection->closeAfter = true;
    response.set_header("Connection", "close");
    return HandlerResponse::Handled;
  });

  // Answers the library makes itself carry no body; they get an error answer like every other.
  set_error_handler(HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return HandlerResponse::Unhandled;  // a route's own answer
    Connection* connection = current_;
    const bool late = connection != nullptr && connection->stream.DeadlinePassed();
    const bool large = response.status == 413 || (connection != nullptr && connection->stream.OverBudget());
    if (response.status == 404 && !late) {
      refuse_(request, response, ErrorKind::NotFound, "no route " + request.method + " " + request.path);
      return HandlerResponse::Handled;
    }
    if (late) {
      refuse_(request, response, ErrorKind::Timeout,
              "the request did not arrive within " + Milliseconds(limits_.requestDeadline));
    } else if (large) {
      refuse_(request, response, ErrorKind::TooLarge,
              "the body exceeds " + std::to_string(payload_max_length_) + " bytes");
    } else if (response.status >= 500) {
      refuse_(request, response, ErrorKind::Internal, "HTTP " + std::to_string(response.status) + " from the library");
    } else {
      refuse_(request, response, ErrorKind::InvalidRequest,
              "a malformed HTTP request (" + std::to_string(response.status) + ")");
    }
    // What is left of such a request on the connection cannot be trusted to frame the next.
    if (connection != nullptr) connection->closeAfter = true;
    response.set_header("Connection", "close");
    return HandlerResponse::Handled;
  }));

  set_exception_handler([this](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
    std::string what = "an unknown exception";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
      what = thrown.what();
    } catch (...) {
    }
    refuse_(request, response, ErrorKind::Internal, what);
  });
}

GuardedHttpServer::~GuardedHttpServer() {
  StopConnections();
  ::close(wakeFd_);
}

bool GuardedHttpServer::IsTrustedProxy(const std::string& address) const {
  return std::find(limits_.trustedProxies.begin(), limits_.trustedProxies.end(), address) !=
         limits_.trustedProxies.end();
}

std::string GuardedHttpServer::ClientOf(const httplib::Request& request, const std::string& peer) const {
  std::vector<std::string> hops;
  const std::size_t headers = request.get_header_value_count("X-Forwarded-For");
  for (std::size_t i = 0; i < headers; ++i) {
    const std::string value = request.get_header_value("X-Forwarded-For", i);
    for (std::size_t start = 0; start <= value.size();) {
      const std::size_t comma = std::min(value.find(',', start), value.size());
      if (std::string hop = Trimmed(value.substr(start, comma - start)); !hop.empty()) hops.push_back(hop);
      start = comma + 1;
    }
  }
  // Each proxy appends the address it received from; the last one no proxy of ours added is
  // the client (anything before it may be made up by the client).
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    if (!IsTrustedProxy(*hop)) return *hop;
  }
  return hops.empty() ? peer : hops.front();
}

bool GuardedHttpServer::TakeSlot(const std::string& address) {
  std::lock_guard lock(mutex_);
  std::size_t& used = perAddress_[address];
  if (used >= limits_.maxConnectionsPerAddress) {
    if (used == 0) perAddress_.erase(address);
    return false;
  }
  ++used;
  return true;
}

void GuardedHttpServer::ReleaseSlot(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

void GuardedHttpServer::ServeConnection(int socket) {
  using Clock = DeadlineStream::Clock;
  const auto writeTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
  DeadlineStream stream(socket, wakeFd_, writeTimeout);
  Connection connection{stream, {}, false, {}, {}, false};
  int port = 0;
  stream.get_remote_ip_and_port(connection.peer, port);
  connection.proxied = IsTrustedProxy(connection.peer);
  current_ = &connection;

  const std::size_t budget = HEADER_ALLOWANCE + 2 * payload_max_length_;
  Clock::time_point start = Clock::now();  // the first request's time runs from the accept
  for (std::size_t served = 0; !stopping_; ++served) {
    if (served > 0) {
      if (!stream.WaitForRequest(std::chrono::seconds(keep_alive_timeout_sec_))) break;
      start = Clock::now();
    }
    stream.BeginRequest(start + limits_.requestDeadline, budget);
    connection.refusal.reset();
    connection.closeAfter = false;
    const bool last = served + 1 >= keep_alive_max_count_;
    bool closed = false;
    const bool answered = process_request(stream, last, closed, [&](httplib::Request& request) {
      request.ranges.clear();  // the answers are whole JSON documents, never parts of one
      if (!connection.proxied) return;
      const std::string client = ClientOf(request, connection.peer);
      request.remote_addr = client;
      if (TakeSlot(client)) {
        connection.slot = client;
      } else {
        connection.refusal.emplace(ErrorKind::TooManyConnections, std::to_string(limits_.maxConnectionsPerAddress) +
                                                                      " requests of " + client + " are in progress");
      }
    });
    if (!connection.slot.empty()) {
      ReleaseSlot(connection.slot);
      connection.slot.clear();
    }
    if (!answered || closed || last || connection.closeAfter || stream.Failed()) break;
  }
  current_ = nullptr;
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

bool GuardedHttpServer::process_and_close_socket(socket_t socket) {
  std::string peer;
  int port = 0;
  DeadlineStream(socket, -1, std::chrono::milliseconds(0)).get_remote_ip_and_port(peer, port);
  const bool proxy = IsTrustedProxy(peer);

  std::unique_lock lock(mutex_);
  ReapFinished(lock);
  // The library waits on sockets with select(), which cannot see descriptors past FD_SETSIZE.
  if (open_ >= limits_.maxConnections || socket >= FD_SETSIZE) {
    lock.unlock();
    Refuse(socket, peer, ErrorKind::Busy, std::to_string(open_) + " connections are open");
    return false;
  }
  if (!proxy) {
    auto it = perAddress_.find(peer);
    if (it != perAddress_.end() && it->second >= limits_.maxConnectionsPerAddress) {
      lock.unlock();
      Refuse(socket, peer, ErrorKind::TooManyConnections,
             std::to_string(limits_.maxConnectionsPerAddress) + " connections of " + peer + " are open");
      return false;
    }
    ++perAddress_[peer];
  }
  ++open_;
  const std::uint64_t id = nextId_++;
  auto release = [this, peer, proxy] {
    --open_;
    if (proxy) return;
    auto it = perAddress_.find(peer);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
  };
  try {
    threads_.emplace(id, std::thread([this, socket, id, release] {
                       ServeConnection(socket);
                       std::lock_guard done(mutex_);
                       release();
                       finished_.push_back(id);
                     }));
  } catch (const std::system_error& error) {
    release();
    lock.unlock();
    ServerLog::Error(std::string("cannot start a connection thread: ") + error.what());
    Refuse(socket, peer, ErrorKind::Busy, "no thread for another connection");
    return false;
  }
  return true;
}

void GuardedHttpServer::Refuse(int socket, const std::string& peer, ErrorKind kind, const std::string& message) {
  httplib::Request request;
  request.path = "connection";
  request.remote_addr = peer;
  httplib::Response response;
  refuse_(request, response, kind, message);
  const char* reason = response.status == 429 ? "Too Many Requests" : "Service Unavailable";
  const std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + reason +
                             "\r\nContent-Type: " + response.get_header_value("Content-Type") +
                             "\r\nContent-Length: " + std::to_string(response.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + response.body;
  // Without waiting: a refused client gets what fits in the socket's buffer, and its request
  // is dropped unread.
  (void)::send(socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(socket, SHUT_WR);
  char drain[4096];
  while (::recv(socket, drain, sizeof(drain), MSG_DONTWAIT) > 0) {
  }
  ::close(socket);
}

void GuardedHttpServer::ReapFinished(std::unique_lock<std::mutex>& lock) {
  (void)lock;  // held by the caller
  for (std::uint64_t id : finished_) {
    auto it = threads_.find(id);
    if (it == threads_.end()) continue;
    it->second.join();
    threads_.erase(it);
  }
  finished_.clear();
}

void GuardedHttpServer::StopConnections() {
  stopping_ = true;
  const std::uint64_t one = 1;
  if (::write(wakeFd_, &one, sizeof(one)) < 0)
    ServerLog::Error(std::string("cannot wake the connections: ") + std::strerror(errno));
  std::map<std::uint64_t, std::thread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(threads_);
    finished_.clear();
  }
  for (auto& [id, thread] : running) thread.join();
}

}  // namespace services::backend
