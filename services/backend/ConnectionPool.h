#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace services::backend {

// Connections shared by the server's threads: a thread takes an idle one, or opens a new one
// while fewer than `limit` exist, or waits. A connection whose work failed badly is dropped
// instead of being put back.
template <class Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;

  ConnectionPool(Opener open, std::size_t limit) : open_(std::move(open)), limit_(limit) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.Return(std::move(connection_), discard_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }
    void Discard() { discard_ = true; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
    bool discard_ = false;
  };

  Lease Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !idle_.empty() || open_count_ < limit_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      std::lock_guard relock(mutex_);
      --open_count_;
      changed_.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<Connection> connection, bool discard) {
    std::lock_guard lock(mutex_);
    if (discard || !connection) {
      --open_count_;
    } else {
      idle_.push_back(std::move(connection));
    }
    changed_.notify_one();
  }

  Opener open_;
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_count_ = 0;
};

}  // namespace services::backend
