/*
 * Steps coroutines through the phases of a frame: Start runs a routine to its first wait, and
 * Resume later compares stored waits with the clock and steps the routines that are due. The
 * awaiters write the wait and the innermost suspended handle into the entry's RoutineState, which
 * Step resumes and IsDue reads. Stopping marks an entry; Compact frees marked entries once no
 * routine is executing. entries_ owns the entries while byOwner_ holds raw pointers to them, so
 * both are pruned together.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Timed waits compare accumulated doubles; this keeps a 1 s wait stepped at 1/60 s from
// slipping a frame because of rounding.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

// Destroys the frames while byOwner_ still exists; member destruction runs in reverse order of
// declaration and would take byOwner_ away first.
RoutineScheduler::~RoutineScheduler() { entries_.clear(); }

detail::WaitClock RoutineScheduler::WaitClockNow() const {
  // A wait begun in a fixed step is measured from that step's game time: WaitForSeconds{0.5} at
  // fixedTime 2.02 ends at 2.52.
  return {clock_.frameCount, fixedStepsDone_, clock_.inFixedStep ? clock_.fixedTime : clock_.time, clock_.unscaledTime};
}

RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
  // 0 can mean "not running" because nextId_ starts at 1.
  if (!routine) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->root = std::move(routine);
  // Must be set before the first resume, since the awaiters write through this pointer. The entry
  // lives on the heap, so the address survives growth of entries_.
  entry->root.GetHandle().promise().state = &entry->state;
  entry->state.leaf = entry->root.GetHandle();
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  byOwner_[owner].push_back(&started);
  Step(started);
  if (started.stopped) {
    // Inside another routine the freeing is left to a later Compact. After this call `started` is
    // gone, so nothing below may read it.
    if (running_ == nullptr) Compact();
    return 0;
  }
  return started.id;
}

void RoutineScheduler::Step(Entry& entry) {
  // Start can be called from a running routine, so steps nest; the outer entry is put back
  // afterwards.
  Entry* previous = running_;
  running_ = &entry;
  // Cleared first, so a routine that sets no new wait is left with None, which is never due.
  entry.state.wait = {};
  entry.state.leaf.resume();
  running_ = previous;
  // An exception in an awaited routine also lands here: FinalAwaiter does not resume the awaiting
  // parent, and the whole chain ends.
  if (entry.state.error) {
    try {
      std::rethrow_exception(entry.state.error);
    } catch (const std::exception& error) {
      Log::Error("Routine '" + entry.name + "' stopped by an exception: " + error.what());
    } catch (...) {
      Log::Error("Routine '" + entry.name + "' stopped by an unknown exception");
    }
    entry.stopped = true;
  }
  if (entry.state.done) entry.stopped = true;
  if (entry.stopped) needsCompact_ = true;
}

void RoutineScheduler::MarkStopped(Entry& entry) {
  if (entry.stopped) return;
  // Only a mark, so a routine can stop itself: it runs on to its next suspension and is not
  // resumed again.
  entry.stopped = true;
  needsCompact_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : entries_) {
    if (entry->id == id) MarkStopped(*entry);
  }
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  for (Entry* entry : it->second) {
    if (entry->name == name) MarkStopped(*entry);
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  for (Entry* entry : it->second) MarkStopped(*entry);
  // The index goes at once, though the entries stay in entries_ until Compact, which accepts an
  // owner it no longer finds.
  byOwner_.erase(it);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineScheduler::Count(const Component* owner) const {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const Entry* e) { return !e->stopped; }));
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::IsDue(const Entry& entry, RoutinePhase phase) const {
  const detail::WaitState& wait = entry.state.wait;
  switch (wait.kind) {
    case detail::WaitKind::None:
      return false;
    case detail::WaitKind::FixedStep:
      // With 7 steps done when the wait began, it is due once the count reaches 8.
      return phase == RoutinePhase::FixedStep && fixedStepsDone_ > wait.fixedStep;
    case detail::WaitKind::EndOfFrame:
      // Needs no frame check: one Resume looks at an entry once, so a wait renewed in this phase
      // is seen again in the next such phase.
      return phase == RoutinePhase::EndOfFrame;
    default:
      break;
  }
  // Even WaitForSeconds{0} therefore waits for a later frame.
  if (phase != RoutinePhase::Frame || clock_.frameCount <= wait.frame) return false;
  switch (wait.kind) {
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::GameSeconds:
      return clock_.time + TIME_EPSILON >= wait.until;
    case detail::WaitKind::RealSeconds:
      return clock_.unscaledTime + TIME_EPSILON >= wait.until;
    case detail::WaitKind::Until:
      return wait.condition && wait.condition();
    default:
      return false;
  }
}

void RoutineScheduler::Resume(RoutinePhase phase) {
  // Routines started while this runs wait for a later phase: only the entries present now
  // are looked at.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Fetched by index because a routine that starts another may make entries_ reallocate.
    Entry& entry = *entries_[i];
    if (entry.stopped || !IsDue(entry, phase)) continue;
    Step(entry);
  }
  if (running_ == nullptr) Compact();
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  // Reset before anything is destroyed, so a stop made by a destructor below sets it again for the
  // next Compact.
  needsCompact_ = false;
  // Destroying a coroutine frame runs destructors of its locals, which may stop other
  // routines; move the dead entries out first so that re-entry sees a consistent list.
  std::vector<std::unique_ptr<Entry>> dead;
  std::size_t write = 0;
  for (auto& entry : entries_) {
    if (entry->stopped) {
      dead.push_back(std::move(entry));
    } else {
      // Keeps the survivors in start order: A, stopped B, C becomes A, C.
      entries_[write++] = std::move(entry);
    }
  }
  entries_.resize(write);
  // Unlinks the dead entries before their frames are destroyed, so a destructor that stops
  // routines by owner meets no dangling pointer.
  for (const auto& entry : dead) {
    auto it = byOwner_.find(entry->owner);
    if (it == byOwner_.end()) continue;
    std::erase(it->second, entry.get());
    if (it->second.empty()) byOwner_.erase(it);
  }
  dead.clear();
}

}  // namespace engine
