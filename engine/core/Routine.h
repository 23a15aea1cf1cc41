#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {

enum class WaitKind { None, NextFrame, FixedStep, EndOfFrame, GameSeconds, RealSeconds, Until };

// What a suspended routine waits for. Frame-phase waits never resume in the frame in which
// they were made; a fixed-step wait resumes after the physics of the next fixed step to end.
struct WaitState {
  WaitKind kind = WaitKind::None;
  std::int64_t frame = 0;      // frame in which the wait began
  std::int64_t fixedStep = 0;  // fixed steps completed when the wait began
  double until = 0.0;          // seconds (game or real time) at which a timed wait ends
  std::function<bool()> condition;
};

// Shared by a routine and every routine it awaits: which frame to resume and what it waits for.
struct RoutineState {
  std::coroutine_handle<> leaf;
  WaitState wait;
  bool done = false;
  std::exception_ptr error;
};

// The clock values the awaiters stamp into a wait; answered by the running engine.
struct WaitClock {
  std::int64_t frame = 0;
  std::int64_t fixedSteps = 0;
  double gameTime = 0.0;
  double realTime = 0.0;
};
WaitClock CurrentWaitClock();

}  // namespace detail

// A timed piece of work written as a C++20 coroutine. A component starts it with
// StartRoutine; it runs at once up to its first co_await and then resumes when what it
// awaits has happened. It can co_await another Routine, which runs to its end first.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle handle) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept {
      if (state != nullptr) state->error = std::current_exception();
    }
  };

  // Awaiting a routine runs it inside the caller's; the caller resumes when it has ended.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      parent.promise().state->leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Release(); }

  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

  Handle GetHandle() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
  promise_type& promise = handle.promise();
  detail::RoutineState* state = promise.state;
  if (state == nullptr) return std::noop_coroutine();
  if (promise.continuation && !state->error) {
    state->leaf = promise.continuation;
    return promise.continuation;
  }
  if (!promise.continuation) state->done = true;
  return std::noop_coroutine();
}

namespace detail {
// Stamps a wait, with the clock values it is measured from, into the routine's shared
// state; every awaiter below goes through it. `seconds` is used by the timed waits.
inline void Suspend(Routine::Handle handle, WaitKind kind, double seconds = 0.0, std::function<bool()> condition = {}) {
  const WaitClock clock = CurrentWaitClock();
  WaitState wait;
  wait.kind = kind;
  wait.frame = clock.frame;
  wait.fixedStep = clock.fixedSteps;
  if (kind == WaitKind::GameSeconds) wait.until = clock.gameTime + seconds;
  if (kind == WaitKind::RealSeconds) wait.until = clock.realTime + seconds;
  wait.condition = std::move(condition);
  RoutineState* state = handle.promise().state;
  state->wait = std::move(wait);
  state->leaf = handle;
}
}  // namespace detail

// co_await NextFrame{}: resume in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::Suspend(handle, detail::WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

// co_await WaitForFixedUpdate{}: resume after the physics of the next fixed step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::Suspend(handle, detail::WaitKind::FixedStep); }
  void await_resume() const noexcept {}
};

// co_await WaitForEndOfFrame{}: resume after this frame has been rendered.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::Suspend(handle, detail::WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: s seconds of game time; stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::Suspend(handle, detail::WaitKind::GameSeconds, seconds); }
  void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{s}: s seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::Suspend(handle, detail::WaitKind::RealSeconds, seconds); }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{condition}: goes on at once if the condition holds, otherwise checks it
// once per frame after Update.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle handle) {
    detail::Suspend(handle, detail::WaitKind::Until, 0.0, std::move(condition));
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
