#pragma once

#include <cstdint>

namespace game {

// Start-up state of a long-lived service. A freshly constructed service is Shutdown.
enum class ManagerStatus : std::int32_t { Shutdown = 0, Initializing = 1, Started = 2 };

// A service the bootstrap creates and starts.
class IGameManager {
 public:
  virtual ~IGameManager() = default;
  virtual ManagerStatus status() const = 0;
  // Begins the service's start-up; the service reports Started when it is done.
  virtual void Startup() = 0;
};

}  // namespace game
