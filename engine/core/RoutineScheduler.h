#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

using RoutineId = std::uint64_t;

enum class RoutinePhase { Frame, FixedStep, EndOfFrame };

// Runs every started routine and resumes it in the phase of the frame its wait belongs to.
// Routines belong to a component: they are stopped by name, by id, all at once, or when the
// component's object is deactivated or destroyed.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first co_await; returns 0 when it ended (or failed) there.
  RoutineId Start(Component* owner, std::string name, Routine routine);
  void Stop(RoutineId id);
  void Stop(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count(const Component* owner) const;
  std::size_t Count() const;

  // Resumes the routines whose wait ended, for one phase of the frame.
  void Resume(RoutinePhase phase);
  void NoteFixedStepDone() { ++fixedStepsDone_; }

  detail::WaitClock WaitClockNow() const;

 private:
  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::string name;
    detail::RoutineState state;  // declared before root: the frame is destroyed first
    Routine root;
    bool stopped = false;
  };

  bool IsDue(const Entry& entry, RoutinePhase phase) const;
  void Step(Entry& entry);
  void MarkStopped(Entry& entry);
  // Frees stopped entries; only while no routine runs, since a running frame cannot be freed.
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  // The live entries of each owner, so stopping an owner's routines does not scan them all.
  std::unordered_map<const Component*, std::vector<Entry*>> byOwner_;
  RoutineId nextId_ = 1;
  std::int64_t fixedStepsDone_ = 0;
  Entry* running_ = nullptr;
  bool needsCompact_ = false;
};

}  // namespace engine
